// Compiles a form description from its text form to the binary form stream, or back.
//
//   formc TEXT-FILE PICTURE-FOLDER OUTPUT-FILE     text to stream; pictures are read from the folder
//   formc --text STREAM-FILE                       the stream's text form, on standard output

#include "formtext.h"
#include "sysutils.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace {

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Exception("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out.flush())
        throw Exception("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "--text") {
            std::cout << FormatFormText(ReadFormStream(ReadFile(argv[2])));
            return 0;
        }
        if (argc != 4) {
            std::cerr << "usage: formc TEXT-FILE PICTURE-FOLDER OUTPUT-FILE\n       formc --text STREAM-FILE\n";
            return 2;
        }
        const Bytes text = ReadFile(argv[1]);
        const std::string folder = argv[2];
        const FormObject form = ParseFormText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                              argv[1], [&](const std::string& name) {
                                                  if (name.find('/') != std::string::npos)
                                                      throw Exception("a picture is named by its file name alone");
                                                  return ReadFile(folder + "/" + name);
                                              });
        WriteFile(argv[3], WriteFormStream(form));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
