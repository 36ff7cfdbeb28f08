// The resources of both Windows program files, read back as Windows reads them: the version
// record, the form description and the icon.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both tests loop over these two paths and read each program's resources from the file without
// running it. One checks the version record's binary fields and strings, the other the form stream
// and icon directory. SCOPED_TRACE names the program in any failure.
const char* const Programs[] = {PROGRAM_64, PROGRAM_32};

// The key is looked up under language 0409 and code page 04E4, which is 1252 in hex. A missing
// string comes back as "(missing)", so the comparison fails with a readable value.
std::string Text(const std::vector<char>& record, const char* key)
{
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
    if (!VerQueryValueA(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return "(missing)";
    // The length counts the terminating null, so it is dropped; the zero check keeps the unsigned
    // subtraction from wrapping.
    return std::string(value, length ? length - 1 : 0);
}

TEST(ProgramFiles, CarryTheVersionRecord)
{
    for (const char* program : Programs) {
        SCOPED_TRACE(program);
        DWORD handle = 0;
        std::vector<char> record(GetFileVersionInfoSizeA(program, &handle));
        // The size is 0 when the program has no readable version record.
        ASSERT_FALSE(record.empty());
        ASSERT_TRUE(GetFileVersionInfoA(program, 0, static_cast<DWORD>(record.size()), record.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        // MAKELONG takes the low word first: (0, 1) is 1.0 and (210, 0) is 0.210, together
        // 1.0.0.210.
        EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
        EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(210, 0));
        EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
        EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(210, 0));
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
        EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

        WORD* translation = nullptr;
        ASSERT_TRUE(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
        EXPECT_EQ(translation[0], 0x0409);
        EXPECT_EQ(translation[1], 1252);

        EXPECT_EQ(Text(record, "FileVersion"), "1.0.0.210");
        EXPECT_EQ(Text(record, "ProductVersion"), "1.0.0.0");
        EXPECT_EQ(Text(record, "ProductName"), "Quillbrook");
        EXPECT_EQ(Text(record, "FileDescription"), "Quillbrook");
    }
}

#pragma pack(push, 2)
// Two-byte packing puts the entries at offset 6 and makes each 14 bytes, as stored; default
// alignment would shift them to 8.
struct IconGroup {
    WORD reserved, type, count;
    struct {
        BYTE width, height, colours, reserved;
        WORD planes, bits;
        DWORD bytes;
        WORD id;
    } entries[1];
};
#pragma pack(pop)

TEST(ProgramFiles, HoldTheFormDescriptionAndOneIcon)
{
    for (const char* program : Programs) {
        SCOPED_TRACE(program);
        // Mapped as data, a program of either bitness can be read.
        HMODULE file = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(file, nullptr);
        HRSRC form = FindResourceA(file, "TFRMSETUP", MAKEINTRESOURCEA(10));  // RCDATA
        ASSERT_NE(form, nullptr);
        const auto* stream = static_cast<const char*>(LockResource(LoadResource(file, form)));
        ASSERT_GT(SizeofResource(file, form), 4u);
        EXPECT_EQ(std::string(stream, 4), "TPF0");

        HRSRC group = FindResourceA(file, "MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
        ASSERT_NE(group, nullptr);
        const auto* icons = static_cast<const IconGroup*>(LockResource(LoadResource(file, group)));
        ASSERT_EQ(icons->count, 1);
        EXPECT_EQ(icons->entries[0].width, 32);
        EXPECT_EQ(icons->entries[0].height, 32);
        // The stream and icon pointers point into the mapping, so it is released last.
        FreeLibrary(file);
    }
}

}  // namespace
