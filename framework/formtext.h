#pragma once

// The text form of a form description, as it is edited:
//
//   object frmMain: TfrmMain
//     Caption = 'Hello'#39's'
//     Font.Style = [fsBold]
//     object imgLogo: TImage
//       Picture.Data = {'logo.bmp'}
//     end
//   end
//
// Binary data is written in braces as hexadecimal digits, or as a quoted file name whose
// bytes are taken whole.

#include "formstream.h"

#include <functional>
#include <string>
#include <string_view>

// Reads the bytes of a file named in the text; throws Exception when it cannot.
using FileReader = std::function<Bytes(const std::string& fileName)>;

// Parses a text form; throws EReadError as "file:line:column: what was expected".
FormObject ParseFormText(std::string_view text, const std::string& fileName, const FileReader& readFile);

// The text form of a tree; binary data is written as hexadecimal digits.
std::string FormatFormText(const FormObject& root);
