// The resources of both Windows program files, read back as Windows reads them: the version
// record, the form description, the icon and the manifest.

#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Both paths are macros set by the build. Each test walks the pair and names the current one with
// SCOPED_TRACE, since the expectations are the same for both and a failure alone would not tell
// which program it concerns.
const char* const Programs[] = {PROGRAM_64, PROGRAM_32};

// Looks one string up in the table for language 0409 and code page 04E4, which is 1252 in decimal,
// the same pair the translation entry is checked for. A key that is not there gives "(missing)",
// so the comparison fails with a readable text.
std::string Text(const std::vector<char>& record, const char* key)
{
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
    if (!VerQueryValueA(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return "(missing)";
    return std::string(value, length ? length - 1 : 0);
}

TEST(ProgramFiles, CarryTheVersionRecord)
{
    for (const char* program : Programs) {
        SCOPED_TRACE(program);
        DWORD handle = 0;
        // A size of 0 means the file has no record or cannot be read; the vector is then empty and
        // the test stops before asking for the data.
        std::vector<char> record(GetFileVersionInfoSizeA(program, &handle));
        ASSERT_FALSE(record.empty());
        ASSERT_TRUE(GetFileVersionInfoA(program, 0, static_cast<DWORD>(record.size()), record.data()));

        // The queries return pointers into the record's buffer, not copies, so nothing here is
        // freed and the buffer has to outlive them.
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
        ASSERT_TRUE(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                   &length));
        EXPECT_EQ(translation[0], 0x0409);
        EXPECT_EQ(translation[1], 1252);

        EXPECT_EQ(Text(record, "FileVersion"), "1.0.0.210");
        EXPECT_EQ(Text(record, "ProductVersion"), "1.0.0.0");
        EXPECT_EQ(Text(record, "ProductName"), "Quillbrook");
        EXPECT_EQ(Text(record, "FileDescription"), "Quillbrook");
    }
}

#pragma pack(push, 2)
// The icon directory as it lies in the resource. Packed to 2 bytes, the entries start at offset 6,
// right after the three words, and take 14 bytes each; with default alignment they would start at
// 8 and every field would be read from the wrong place.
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
        // Mapped as data only, so no code of the program runs and a file of the other bitness can
        // be opened too. The resource pointers below point into this mapping and are good only
        // until FreeLibrary.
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
        // Has to stop the test when it fails, as the structure declares a single entry.
        ASSERT_EQ(icons->count, 1);
        EXPECT_EQ(icons->entries[0].width, 32);
        EXPECT_EQ(icons->entries[0].height, 32);
        FreeLibrary(file);
    }
}

// IXMLDOMDocument2, which the cross compiler's headers declare without its identifier.
const IID DocumentInterface = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// The program's manifest, parsed by the system's XML parser, with its namespaces named for
// XPath look-ups.
class Manifest {
public:
    // Any failure on the way leaves parsed_ false for the test to assert on, because a constructor
    // cannot use the fatal assertions itself. COM must already be initialised on the calling
    // thread.
    explicit Manifest(const char* program)
    {
        HMODULE file = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        HRSRC resource =
            file ? FindResourceA(file, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) : nullptr;  // RT_MANIFEST
        if (!resource)
            return;
        // Copied with its explicit size, as resource data has no closing null, and before the file
        // is unmapped.
        const std::string xml(static_cast<const char*>(LockResource(LoadResource(file, resource))),
                              SizeofResource(file, resource));
        FreeLibrary(file);
        CLSID parser{};
        if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &parser)) ||
            FAILED(CoCreateInstance(parser, nullptr, CLSCTX_INPROC_SERVER, DocumentInterface,
                                    reinterpret_cast<void**>(&document_))))
            return;
        // Makes loading synchronous, so that the result is final when it is read.
        document_->put_async(VARIANT_FALSE);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        document_->loadXML(Bstr(xml).get(), &loaded);
        parsed_ = loaded == VARIANT_TRUE;
        Set(L"SelectionLanguage", "XPath");
        // XPath 1.0 takes a name without a prefix as being in no namespace, so elements in a
        // default namespace need one here. The prefixes are this test's own; only the addresses
        // must match the manifest's.
        Set(L"SelectionNamespaces",
            "xmlns:a='urn:schemas-microsoft-com:asm.v1' xmlns:v3='urn:schemas-microsoft-com:asm.v3' "
            "xmlns:c='urn:schemas-microsoft-com:compatibility.v1' "
            "xmlns:s5='http://schemas.microsoft.com/SMI/2005/WindowsSettings' "
            "xmlns:s16='http://schemas.microsoft.com/SMI/2016/WindowsSettings'");
    }
    ~Manifest()
    {
        if (document_)
            document_->Release();
    }
    bool Parsed() const { return parsed_; }

    // The text of every node that `path` selects, in document order.
    std::vector<std::string> Select(const char* path) const
    {
        std::vector<std::string> texts;
        IXMLDOMNodeList* nodes = nullptr;
        // A failed look-up gives an empty list, which then differs from the expected texts.
        if (!document_ || FAILED(document_->selectNodes(Bstr(path).get(), &nodes)) || !nodes)
            return texts;
        IXMLDOMNode* node = nullptr;
        // At the end of the list nextNode returns S_FALSE, not an error, hence the comparison with
        // S_OK.
        while (nodes->nextNode(&node) == S_OK && node) {
            BSTR text = nullptr;
            node->get_text(&text);
            texts.emplace_back(text, text + SysStringLen(text));
            SysFreeString(text);
            node->Release();
        }
        nodes->Release();
        return texts;
    }

private:
    struct BstrFree {
        void operator()(BSTR text) const { SysFreeString(text); }
    };
    // A BSTR carries its length in front of the text, so it has to come from the system's
    // allocator and go back to it; the deleter sees to that.
    static std::unique_ptr<OLECHAR, BstrFree> Bstr(const std::string& text)
    {
        std::wstring wide(text.begin(), text.end());  // the manifest is ASCII
        return std::unique_ptr<OLECHAR, BstrFree>(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
    }
    void Set(const wchar_t* property, const char* value)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        // Ownership passes to the variant, and VariantClear frees the string.
        v.bstrVal = Bstr(value).release();
        document_->setProperty(const_cast<BSTR>(property), v);
        VariantClear(&v);
    }

    IXMLDOMDocument2* document_ = nullptr;
    bool parsed_ = false;
};

using Texts = std::vector<std::string>;

TEST(ProgramFiles, DeclareInTheirManifestWhatTheyNeedOfWindows)
{
    // Needed before a Manifest creates the parser. Each Manifest lives for one turn of the loop,
    // so its document is released before CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    for (const char* program : Programs) {
        SCOPED_TRACE(program);
        const Manifest manifest(program);
        ASSERT_TRUE(manifest.Parsed());
        // No elevation prompt: the notice runs with the user's rights, whatever its file name.
        const char* const level =
            "/a:assembly/v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel";
        // Comparing with a list of one also proves that the attribute occurs just once.
        EXPECT_EQ(manifest.Select((std::string(level) + "/@level").c_str()), Texts{"asInvoker"});
        EXPECT_EQ(manifest.Select((std::string(level) + "/@uiAccess").c_str()), Texts{"false"});
        // Every Windows from Vista to 10 and 11, each once.
        const Texts systems = manifest.Select("/a:assembly/c:compatibility/c:application/c:supportedOS/@Id");
        // Compared as a set, since the order of the entries does not matter. The set hides
        // repeats, which the count after it catches: five systems with one listed twice would give
        // 6.
        EXPECT_EQ(
            std::set<std::string>(systems.begin(), systems.end()),
            (std::set<std::string>{"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                                   "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}));
        EXPECT_EQ(systems.size(), 5u);
        EXPECT_EQ(manifest.Select("/a:assembly/a:dependency/a:dependentAssembly/a:assemblyIdentity"
                                  "[@name='Microsoft.Windows.Common-Controls']/@version"),
                  Texts{"6.0.0.0"});
        EXPECT_EQ(manifest.Select("/a:assembly/v3:application/v3:windowsSettings/s5:dpiAware"), Texts{"true/pm"});
        EXPECT_EQ(manifest.Select("/a:assembly/v3:application/v3:windowsSettings/s16:dpiAwareness"),
                  Texts{"PerMonitorV2, PerMonitor"});
    }
    CoUninitialize();
}

}  // namespace
