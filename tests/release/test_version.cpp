// Reads the version record back from the built program file.

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// A file that cannot be opened reads as an empty string, which fails the size check, so a missing
// file, a short one and one that is not ELF all give an empty map.
std::map<std::string, std::string> ReadVersionRecord(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, 4, ELFMAG) != 0)
        return {};
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    // Header number index starts at e_shoff + index * e_shentsize. It is copied out with memcpy
    // because bytes inside a string need not be aligned for an Elf64_Shdr.
    const auto section = [&](int index) {
        Elf64_Shdr s;
        std::memcpy(&s, file.data() + header.e_shoff + static_cast<std::size_t>(index) * header.e_shentsize, sizeof s);
        return s;
    };
    // Sections hold their names as offsets into this string table, so it has to be found before
    // any section can be matched by name.
    const Elf64_Shdr names = section(header.e_shstrndx);
    std::map<std::string, std::string> record;
    for (int i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        if (std::strcmp(file.data() + names.sh_offset + s.sh_name, ".versioninfo") != 0)
            continue;
        const std::string data = file.substr(s.sh_offset, s.sh_size);
        // Entries end in a zero byte: with "A=1\0B=2\0", the first pass finds end 3, takes "A=1"
        // and moves to 4. A last entry without its zero runs to the end of the data.
        for (std::size_t at = 0; at < data.size();) {
            const std::size_t end = data.find('\0', at);
            const std::string entry = data.substr(at, end - at);
            // Only the first '=' splits, so a value may contain more of them. Entries without one
            // are skipped, and a repeated key keeps its last value.
            if (const auto eq = entry.find('='); eq != std::string::npos)
                record[entry.substr(0, eq)] = entry.substr(eq + 1);
            at = end == std::string::npos ? data.size() : end + 1;
        }
    }
    return record;
}

TEST(VersionRecord, IsReadableFromTheProgramFile)
{
    auto record = ReadVersionRecord(PROGRAM_FILE);
    EXPECT_EQ(record["FileVersion"], "1.0.0.210");
    EXPECT_EQ(record["FileVersionText"], "1.0.0.210");
    EXPECT_EQ(record["ProductVersion"], "1.0.0.210");
    EXPECT_EQ(record["ProductVersionText"], "1.0.0.0");
    EXPECT_EQ(record["ProductName"], "Quillbrook");
    EXPECT_EQ(record["FileDescription"], "Quillbrook");
    EXPECT_EQ(record["Language"], "0409");
    EXPECT_EQ(record["CodePage"], "1252");
    EXPECT_EQ(record["FileType"], "application");
}

}  // namespace
