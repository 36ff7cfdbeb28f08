// The program's version record. It lives in a section of its own, ".versioninfo", so that
// tools can read it from the program file without running it: "Key=Value" texts, each ended
// by a NUL.

#include "version.h"

[[gnu::used, gnu::section(".versioninfo")]] constexpr char VersionRecord[] =
    "FileVersion=" VERSION_FILE_TEXT "\0"
    "FileVersionText=" VERSION_FILE_TEXT "\0"
    "ProductVersion=" VERSION_FILE_TEXT "\0"
    "ProductVersionText=" VERSION_PRODUCT_TEXT "\0"
    "ProductName=" VERSION_PRODUCT_NAME "\0"
    "FileDescription=" VERSION_FILE_DESCRIPTION "\0"
    "CompanyName=" VERSION_COMPANY_NAME "\0"
    "LegalCopyright=" VERSION_LEGAL_COPYRIGHT "\0"
    "Comments=" VERSION_COMMENTS "\0"
    "Language=" VERSION_LANGUAGE "\0"
    "CodePage=" VERSION_CODE_PAGE "\0"
    "FileType=application\0";
