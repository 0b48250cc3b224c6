// The built module as a host first meets it: its exported entry points, the
// class factory and the one class record it publishes.
#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ModuleHost.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using TestHost::Module;

// Hosts store this id in saved projects to find the plug-in again, so it is
// pinned here byte for byte: four 32-bit words, most significant byte first.
const unsigned char kProcessorClassId[16] = {0x4C, 0x4D, 0x46, 0x44, 0x51, 0x75, 0x6C, 0x6C,
                                             0x6F, 0x6E, 0x50, 0x68, 0x61, 0x73, 0x65, 0x72};
// The pinned bytes passed as the char pointer that createInstance takes; they are used exactly as
// they are, with no conversion of byte order.
const char* const kProcessorId = reinterpret_cast<const char*>(kProcessorClassId);

// The exact set of symbols the module may export. One test checks it against the file's dynamic
// symbol table and another against the loaded module.
const std::set<std::string> kEntryPoints = {"GetPluginFactory", "VSTPluginMain", "ModuleEntry",
                                            "ModuleExit",       "bundleEntry",   "bundleExit"};

// Text of a fixed-size field up to its terminator; a missing terminator shows
// as a field-sized text, which no expected value has.
template <typename Char, std::size_t N> std::basic_string<Char> field(const Char (&text)[N])
{
    // The scan stops at N, so an unterminated field gives a string of length N instead of reading
    // past the array. For example, a 64-char field still full of 0xAA bytes comes back as a
    // 64-char string.
    std::size_t length = 0;
    while (length < N && text[length] != 0) {
        ++length;
    }
    return std::basic_string<Char>(text, length);
}

// True when every char from the given index to the end of the array is zero. With from set to the
// text's length, this covers the terminator and all padding behind it; with from set to 0, the
// whole field must be blank.
template <std::size_t N> bool zeroBehind(const char (&text)[N], std::size_t from)
{
    for (std::size_t i = from; i < N; ++i) {
        if (text[i] != 0) {
            return false;
        }
    }
    return true;
}

// Records arrive filled with garbage, as from a host's uninitialised memory.
template <typename Record> void fillStale(Record& record)
{
    // Every byte becomes 0xAA, so any part of a record the factory leaves unwritten keeps a
    // nonzero pattern. field() and zeroBehind() then catch it.
    std::memset(static_cast<void*>(&record), 0xAA, sizeof record);
}

bool isProcessorClassId(const TUID cid)
{
    // All 16 bytes of the class id must match the pinned table.
    return std::memcmp(cid, kProcessorClassId, sizeof kProcessorClassId) == 0;
}

class ModuleFactory : public testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT failing in SetUp skips the test body, so tests can call module.factory()
        // without checking it again.
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_NE(module.factory(), nullptr);
    }

    // Asks the factory for a newer factory interface. The pointer returned carries a reference
    // that the test must release. It is nullptr when the module refuses the interface.
    template <typename Interface> Interface* query()
    {
        void* face = nullptr;
        if (module.factory()->queryInterface(Interface::iid, &face) != kResultOk) {
            return nullptr;
        }
        return static_cast<Interface*>(face);
    }

    // gtest builds a fresh fixture for each test, so each test constructs its own Module from the
    // built module's path.
    Module module{TestHost::lumenfoldModulePath()};
};

TEST_F(ModuleFactory, RecordNamesTheVendorOnly)
{
    PFactoryInfo info;
    fillStale(info); // stale bytes must not survive behind the texts
    // The return code is checked before any field is read, since on failure the record would still
    // hold 0xAA bytes.
    ASSERT_EQ(module.factory()->getFactoryInfo(&info), kResultOk);

    EXPECT_EQ(field(info.vendor), "Owlbright");
    EXPECT_TRUE(zeroBehind(info.vendor, std::strlen("Owlbright")));
    EXPECT_TRUE(zeroBehind(info.url, 0));
    EXPECT_TRUE(zeroBehind(info.email, 0));
    EXPECT_EQ(info.flags, 16); // strings are Unicode
}

TEST_F(ModuleFactory, PublishesOneClass)
{
    EXPECT_EQ(module.factory()->countClasses(), 1);

    PClassInfo info;
    fillStale(info);
    ASSERT_EQ(module.factory()->getClassInfo(0, &info), kResultOk);
    EXPECT_TRUE(isProcessorClassId(info.cid));
    // All three record variants are expected to report this same cardinality.
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(field(info.category), "Audio Module Class");
    EXPECT_EQ(field(info.name), "LMFD");
}

TEST_F(ModuleFactory, ExtendedClassRecord)
{
    IPluginFactory2* factory2 = query<IPluginFactory2>();
    ASSERT_NE(factory2, nullptr);

    PClassInfo2 info;
    fillStale(info);
    ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    EXPECT_TRUE(isProcessorClassId(info.cid));
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(field(info.category), "Audio Module Class");
    EXPECT_EQ(field(info.name), "LMFD");
    EXPECT_EQ(info.classFlags, 0u);
    EXPECT_EQ(field(info.subCategories), "Fx");
    // An empty vendor here leaves the vendor to the factory record checked above.
    EXPECT_EQ(field(info.vendor), ""); // the factory's vendor applies
    EXPECT_EQ(field(info.version), "1.0.0.0");
    EXPECT_EQ(field(info.sdkVersion), "VST 3.6.0");
    factory2->release();
}

TEST_F(ModuleFactory, UnicodeClassRecord)
{
    IPluginFactory3* factory3 = query<IPluginFactory3>();
    ASSERT_NE(factory3, nullptr);

    PClassInfoW info;
    fillStale(info);
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &info), kResultOk);
    EXPECT_TRUE(isProcessorClassId(info.cid));
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(field(info.category), "Audio Module Class");
    EXPECT_EQ(field(info.name), u"LMFD");
    EXPECT_EQ(info.classFlags, 0u);
    EXPECT_EQ(field(info.subCategories), "Fx");
    EXPECT_EQ(field(info.vendor), u"");
    EXPECT_EQ(field(info.version), u"1.0.0.0");
    EXPECT_EQ(field(info.sdkVersion), u"VST 3.6.0");
    factory3->release();
}

TEST_F(ModuleFactory, RefusesClassIndexesPastTheOneClass)
{
    IPluginFactory3* factory3 = query<IPluginFactory3>();
    ASSERT_NE(factory3, nullptr);
    // The four cases cover a negative index, one past the only class, the largest int32 and the
    // smallest int32, which the cast of 0x80000000 wraps to. Each of the three getClassInfo
    // variants must refuse every one.
    for (int32 index : {-1, 1, 0x7FFFFFFF, static_cast<int32>(0x80000000)}) {
        SCOPED_TRACE(index);
        // These are zeroed instead of filled with stale bytes, because only the return codes are
        // checked.
        PClassInfo info{};
        PClassInfo2 info2{};
        PClassInfoW infoW{};
        EXPECT_NE(factory3->getClassInfo(index, &info), kResultOk);
        EXPECT_NE(factory3->getClassInfo2(index, &info2), kResultOk);
        EXPECT_NE(factory3->getClassInfoUnicode(index, &infoW), kResultOk);
    }
    factory3->release();
}

TEST_F(ModuleFactory, EveryEntryCallHandsOutTheSameFactoryWithAReference)
{
    using GetFactory = IPluginFactory* (*)();
    auto getFactory = reinterpret_cast<GetFactory>(module.symbol("GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    IPluginFactory* held = module.factory();
    // addRef returns the count after its increment, and the release undoes it. Every reading
    // therefore includes the probe's own reference, so only differences between readings matter.
    auto referencesNow = [held] {
        const uint32 count = held->addRef();
        held->release();
        return count;
    };
    const uint32 before = referencesNow();

    // Each call to the exported entry point must return the same object and add one reference,
    // seen as before + 1 and then before + 2.
    IPluginFactory* first = getFactory();
    EXPECT_EQ(first, held);
    EXPECT_EQ(referencesNow(), before + 1);
    IPluginFactory* second = getFactory();
    EXPECT_EQ(second, held);
    EXPECT_EQ(referencesNow(), before + 2);
    EXPECT_EQ(held->countClasses(), 1); // registered once, not per call

    first->release();
    second->release();
    // The module's own reference still keeps the factory alive.
    EXPECT_EQ(referencesNow(), before);
    EXPECT_EQ(held->countClasses(), 1);
}

// Interface ids are objects of the SDK built at load time: tables hold their
// addresses and read them only when a test runs.
struct InterfaceRow
{
    const char* name;
    const FUID* iid;
};

// gtest uses this PrintTo to show the row's name in failure messages instead of raw bytes.
void PrintTo(const InterfaceRow& row, std::ostream* os) { *os << row.name; }

// Eight interfaces, each of which the processor class must hand out.
const InterfaceRow kHostInterfaces[] = {
    {"Component", &IComponent::iid},           {"AudioProcessor", &IAudioProcessor::iid},
    {"EditController", &IEditController::iid}, {"EditController2", &IEditController2::iid},
    {"MidiMapping", &IMidiMapping::iid},       {"ConnectionPoint", &IConnectionPoint::iid},
    {"PluginBase", &IPluginBase::iid},         {"Unknown", &FUnknown::iid},
};

class ModuleFactoryCreates : public ModuleFactory, public testing::WithParamInterface<InterfaceRow>
{
};

TEST_P(ModuleFactoryCreates, TheProcessorForEveryInterfaceAHostAsksFor)
{
    void* object = nullptr;
    // toTUID turns the FUID into the raw 16-byte id that createInstance expects.
    ASSERT_EQ(module.factory()->createInstance(kProcessorId, GetParam().iid->toTUID(), &object), kResultOk);
    ASSERT_NE(object, nullptr);
    // Each interface in the table derives from FUnknown, so whatever was asked for, one release
    // through FUnknown drops the reference.
    static_cast<FUnknown*>(object)->release();
}

INSTANTIATE_TEST_SUITE_P(Faces, ModuleFactoryCreates, testing::ValuesIn(kHostInterfaces),
                         [](const testing::TestParamInfo<InterfaceRow>& info) { return info.param.name; });

// An id that neither the module's class nor any interface here uses.
const unsigned char kUnknownIdBytes[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                           0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
const char* const kUnknownId = reinterpret_cast<const char*>(kUnknownIdBytes);

using IdFunction = FIDString (*)();

struct RefusedCreation
{
    const char* name;
    // Both ids come from functions, so SDK iid objects are read only when a test runs, as with
    // InterfaceRow.
    IdFunction cid;
    IdFunction iid;
};

void PrintTo(const RefusedCreation& row, std::ostream* os) { *os << row.name; }

// Lambdas that return an iid object or nullptr declare FIDString as their return type. That
// converts the value and lets each lambda decay to IdFunction.
const RefusedCreation kRefusedCreations[] = {
    {"UnknownClass", [] { return kUnknownId; }, []() -> FIDString { return IComponent::iid; }},
    {"UnknownInterface", [] { return kProcessorId; }, [] { return kUnknownId; }},
    {"FactoryInterfaceOfTheProcessor", [] { return kProcessorId; },
     []() -> FIDString { return IPluginFactory::iid; }},
    {"NoClass", []() -> FIDString { return nullptr; }, []() -> FIDString { return IComponent::iid; }},
    {"NoInterface", [] { return kProcessorId; }, []() -> FIDString { return nullptr; }},
};

class ModuleFactoryRefuses : public ModuleFactory, public testing::WithParamInterface<RefusedCreation>
{
};

TEST_P(ModuleFactoryRefuses, CreationWithNothingToHandOut)
{
    // object starts non-null and points at a local. The check below then shows that the factory
    // really writes nullptr when it refuses, rather than leaving the pointer untouched.
    int sentinel = 0;
    void* object = &sentinel;
    EXPECT_NE(module.factory()->createInstance(GetParam().cid(), GetParam().iid(), &object), kResultOk);
    EXPECT_EQ(object, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Creations, ModuleFactoryRefuses, testing::ValuesIn(kRefusedCreations),
                         [](const testing::TestParamInfo<RefusedCreation>& info) { return info.param.name; });

// Defined symbols of the module's dynamic symbol table, read from the file as
// the dynamic loader sees it.
std::set<std::string> exportedSymbols(const std::string& path)
{
    // The whole file is read into memory. A missing file gives an empty image and an empty set,
    // which then fails the equality check.
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr)) {
        return names;
    }
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    // The file is read as 64-bit ELF. Section header s lies at e_shoff + s * e_shentsize.
    for (unsigned s = 0; s < header.e_shnum; ++s) {
        Elf64_Shdr section;
        // memcpy into locals avoids unaligned reads from the char buffer.
        std::memcpy(&section, image.data() + header.e_shoff + s * header.e_shentsize, sizeof section);
        if (section.sh_type != SHT_DYNSYM) {
            continue;
        }
        Elf64_Shdr strings;
        // A dynamic symbol section's sh_link gives the index of its string table section. Symbol
        // names are offsets into that table.
        std::memcpy(&strings, image.data() + header.e_shoff + section.sh_link * header.e_shentsize,
                    sizeof strings);
        // The loop steps one Elf64_Sym at a time, and its bound skips any trailing partial entry.
        for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + section.sh_offset + offset, sizeof symbol);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are imports, name 0 marks the unnamed first entry, and local
            // binding is not visible to the loader. For example, a libc function that the module
            // calls appears as SHN_UNDEF and is left out.
            if (symbol.st_shndx != SHN_UNDEF && symbol.st_name != 0 &&
                (binding == STB_GLOBAL || binding == STB_WEAK)) {
                // The name is read as a NUL-terminated string at the string table's file offset
                // plus st_name.
                names.insert(image.data() + strings.sh_offset + symbol.st_name);
            }
        }
    }
    return names;
}

TEST_F(ModuleFactory, ModuleExportsExactlyTheEntryPoints)
{
    // Set equality means an extra exported symbol fails the test just as a missing one does.
    EXPECT_EQ(exportedSymbols(TestHost::lumenfoldModulePath()), kEntryPoints);
}

TEST_F(ModuleFactory, HostFindsTheEntryPointsAndNothingInternal)
{
    for (const std::string& name : kEntryPoints) {
        // Each entry point must also resolve through the loaded module, as a host would look it
        // up.
        EXPECT_NE(module.symbol(name.c_str()), nullptr) << name;
    }
    // The effect, the hooks and the factory pointer, plain and as the compiler names them.
    for (const char* name : {"createEffect", "_Z12createEffectv", "initModule", "_Z10initModulev",
                             "deinitModule", "_Z12deinitModulev", "gPluginFactory",
                             "_ZN9Steinberg14gPluginFactoryE", "lumenfoldTestEffectLog"}) {
        // No internal name may resolve, whether in its plain form or its mangled form.
        EXPECT_EQ(module.symbol(name), nullptr) << name;
    }
}

TEST_F(ModuleFactory, BundleEntryWithoutABundleSucceeds)
{
    using BundleEntry = bool (*)(void*);
    using BundleExit = bool (*)();
    auto bundleEntry = reinterpret_cast<BundleEntry>(module.symbol("bundleEntry"));
    auto bundleExit = reinterpret_cast<BundleExit>(module.symbol("bundleExit"));
    ASSERT_NE(bundleEntry, nullptr);
    ASSERT_NE(bundleExit, nullptr);
    // A load with no bundle still succeeds, and so does the unload that follows it.
    EXPECT_TRUE(bundleEntry(nullptr));
    EXPECT_TRUE(bundleExit());
}

} // namespace
