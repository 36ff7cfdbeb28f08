// The program's version record. It lives in a section of its own, ".versioninfo", so that
// tools can read it from the program file without running it: "Key=Value" texts, each ended
// by a NUL.

[[gnu::used, gnu::section(".versioninfo")]] constexpr char VersionRecord[] =
    "FileVersion=1.0.0.210\0"
    "FileVersionText=1.0.0.210\0"
    "ProductVersion=1.0.0.210\0"
    "ProductVersionText=1.0.0.0\0"
    "ProductName=Quillbrook\0"
    "FileDescription=Quillbrook\0"
    "CompanyName=Quillbrook\0"
    "LegalCopyright=\0"
    "Comments=Points the users of an outdated setup to the latest release\0"
    "Language=0409\0"
    "CodePage=1252\0"
    "FileType=application\0";
