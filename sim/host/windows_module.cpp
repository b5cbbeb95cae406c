// The PE header and the version resource, read with every offset and size
// checked against the bytes there are: a file of any bytes gives an answer,
// at worst "no module". Only what the game folder's check asks for is read:
// the headers, the section table, and in the resource section the first
// version resource (type 16, its first name and first language).
#include "host/windows_module.h"

#include <algorithm>
#include <vector>

#include "host/input_file.h"

namespace sim {
namespace {

constexpr std::uint16_t MACHINE_AMD64 = 0x8664;
constexpr std::uint16_t MACHINE_I386 = 0x014C;
constexpr std::uint16_t MACHINE_ARM64 = 0xAA64;
constexpr std::uint16_t FILE_EXECUTABLE_IMAGE = 0x0002;
constexpr std::uint16_t FILE_DLL = 0x2000;
constexpr std::uint16_t OPTIONAL_PE32 = 0x010B;
constexpr std::uint16_t OPTIONAL_PE32_PLUS = 0x020B;
constexpr std::uint32_t RESOURCE_TYPE_VERSION = 16;
constexpr std::uint32_t RESOURCE_SUBDIRECTORY = 0x80000000u;
constexpr std::uint32_t FIXED_INFO_SIGNATURE = 0xFEEF04BDu;
constexpr std::size_t FIXED_INFO_SIZE = 52;
// Far above any real resource section or version resource; a header that
// claims more is not believed, so that no size read from the file decides
// how much memory is taken.
constexpr std::size_t RESOURCE_SECTION_LIMIT = std::size_t{64} * 1024 * 1024;
constexpr std::size_t VERSION_RESOURCE_LIMIT = std::size_t{64} * 1024;

// A little-endian field at `offset`, if the bytes reach that far.
bool field16(const std::string& bytes, std::uint64_t offset, std::uint16_t& value) {
    if (offset > bytes.size() || bytes.size() - offset < 2)
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    value = static_cast<std::uint16_t>(at[0] | at[1] << 8);
    return true;
}

bool field32(const std::string& bytes, std::uint64_t offset, std::uint32_t& value) {
    std::uint16_t low = 0, high = 0;
    if (!field16(bytes, offset, low) || !field16(bytes, offset + 2, high))
        return false;
    value = static_cast<std::uint32_t>(low) | static_cast<std::uint32_t>(high) << 16;
    return true;
}

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

// The bytes of the image at `rva`, as many as the file holds of them up to
// `limit`, through the section that maps them.
std::string imageBytes(const ReadBytesAt& readAt, const std::vector<Section>& sections, std::uint32_t rva,
                       std::uint64_t size, std::size_t limit) {
    std::string bytes;
    for (const Section& section : sections) {
        const std::uint64_t extent = std::max(section.virtualSize, section.rawSize);
        if (rva < section.virtualAddress || rva - section.virtualAddress >= extent)
            continue;
        const std::uint64_t into = rva - section.virtualAddress;
        if (into >= section.rawSize)
            return bytes;  // in the section's zero-filled tail: nothing in the file
        const std::uint64_t wanted = std::min<std::uint64_t>({size, section.rawSize - into, limit});
        readAt(section.rawOffset + into, static_cast<std::size_t>(wanted), bytes);
        return bytes;
    }
    return bytes;
}

// The offset of the entry's subdirectory (`directory` true) or data entry in
// the resource section: the first entry with the ID `id`, or the first of
// all when `id` is 0; none gives false.
bool resourceEntry(const std::string& resources, std::uint32_t at, std::uint32_t id, bool directory,
                   std::uint32_t& offset) {
    std::uint16_t named = 0, numbered = 0;
    if (!field16(resources, std::uint64_t{at} + 12, named) || !field16(resources, std::uint64_t{at} + 14, numbered))
        return false;
    const std::uint32_t entries = std::uint32_t{named} + numbered;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = std::uint64_t{at} + 16 + std::uint64_t{i} * 8;
        std::uint32_t name = 0, target = 0;
        if (!field32(resources, entry, name) || !field32(resources, entry + 4, target))
            return false;
        if (id != 0 && (i < named || name != id))
            continue;
        if (((target & RESOURCE_SUBDIRECTORY) != 0) != directory)
            continue;
        offset = target & ~RESOURCE_SUBDIRECTORY;
        return true;
    }
    return false;
}

// VS_VERSIONINFO: its length, the length of its value, its type, the key
// "VS_VERSION_INFO" in UTF-16 and, aligned to four bytes, the fixed part.
bool readFixedVersion(const std::string& info, std::array<std::uint16_t, 4>& version) {
    std::uint16_t length = 0, valueLength = 0;
    if (!field16(info, 0, length) || !field16(info, 2, valueLength) || valueLength < FIXED_INFO_SIZE)
        return false;
    const std::string key = "VS_VERSION_INFO";
    std::uint64_t at = 6;
    for (const char c : key) {
        std::uint16_t unit = 0;
        if (!field16(info, at, unit) || unit != static_cast<unsigned char>(c))
            return false;
        at += 2;
    }
    std::uint16_t end = 1;
    if (!field16(info, at, end) || end != 0)
        return false;
    at = (at + 2 + 3) & ~std::uint64_t{3};
    std::uint32_t signature = 0, high = 0, low = 0;
    if (at + FIXED_INFO_SIZE > length || !field32(info, at, signature) || signature != FIXED_INFO_SIGNATURE ||
        !field32(info, at + 8, high) || !field32(info, at + 12, low))
        return false;
    version = {static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xFFFF),
               static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xFFFF)};
    return true;
}

}  // namespace

WindowsModule readWindowsModule(const ReadBytesAt& readAt) {
    WindowsModule module;
    std::string dos;
    readAt(0, 64, dos);
    std::uint16_t magic = 0;
    std::uint32_t peAt = 0;
    if (!field16(dos, 0, magic) || magic != 0x5A4D || !field32(dos, 0x3C, peAt))
        return module;
    // The signature "PE\0\0", then the file header.
    std::string file;
    readAt(peAt, 24, file);
    std::uint32_t signature = 0;
    std::uint16_t machine = 0, sectionCount = 0, optionalSize = 0, characteristics = 0;
    if (!field32(file, 0, signature) || signature != 0x00004550 || !field16(file, 4, machine) ||
        !field16(file, 6, sectionCount) || !field16(file, 20, optionalSize) || !field16(file, 22, characteristics))
        return module;
    std::string optional;
    readAt(std::uint64_t{peAt} + 24, optionalSize, optional);
    std::uint16_t optionalMagic = 0;
    if (!field16(optional, 0, optionalMagic) || (optionalMagic != OPTIONAL_PE32 && optionalMagic != OPTIONAL_PE32_PLUS))
        return module;
    // Where the data directories' count and the directories themselves stand.
    const std::uint64_t countAt = optionalMagic == OPTIONAL_PE32_PLUS ? 108 : 92;
    std::uint32_t directoryCount = 0;
    if (!field32(optional, countAt, directoryCount) || (characteristics & FILE_EXECUTABLE_IMAGE) == 0)
        return module;
    module.isModule = true;
    module.machine = machine == MACHINE_AMD64   ? ModuleMachine::Amd64
                     : machine == MACHINE_I386  ? ModuleMachine::I386
                     : machine == MACHINE_ARM64 ? ModuleMachine::Arm64
                                                : ModuleMachine::Other;
    module.isDll = (characteristics & FILE_DLL) != 0;

    std::uint32_t resourceRva = 0, resourceSize = 0;
    if (directoryCount <= 2 || !field32(optional, countAt + 4 + std::size_t{2} * 8, resourceRva) ||
        !field32(optional, countAt + 4 + std::size_t{2} * 8 + 4, resourceSize) || resourceRva == 0)
        return module;
    std::string table;
    readAt(std::uint64_t{peAt} + 24 + optionalSize, std::size_t{sectionCount} * 40, table);
    std::vector<Section> sections;
    for (std::uint64_t at = 0; at + 40 <= table.size(); at += 40) {
        Section section;
        field32(table, at + 8, section.virtualSize);
        field32(table, at + 12, section.virtualAddress);
        field32(table, at + 16, section.rawSize);
        field32(table, at + 20, section.rawOffset);
        sections.push_back(section);
    }
    const std::string resources = imageBytes(readAt, sections, resourceRva, resourceSize, RESOURCE_SECTION_LIMIT);
    // Type, name, language: three levels down to the data entry.
    std::uint32_t names = 0, languages = 0, data = 0;
    if (!resourceEntry(resources, 0, RESOURCE_TYPE_VERSION, true, names) ||
        !resourceEntry(resources, names, 0, true, languages) || !resourceEntry(resources, languages, 0, false, data))
        return module;
    std::uint32_t dataRva = 0, dataSize = 0;
    if (!field32(resources, data, dataRva) || !field32(resources, std::uint64_t{data} + 4, dataSize))
        return module;
    module.hasVersion =
        readFixedVersion(imageBytes(readAt, sections, dataRva, dataSize, VERSION_RESOURCE_LIMIT), module.version);
    return module;
}

WindowsModule readWindowsModule(const std::string& bytes) {
    return readWindowsModule([&bytes](std::uint64_t offset, std::size_t size, std::string& out) {
        out.clear();
        if (offset < bytes.size())
            out = bytes.substr(static_cast<std::size_t>(offset), size);
    });
}

WindowsModule readWindowsModuleFile(const std::string& path) {
    OpenedInputFile file(path);
    if (file.kind() != InputFileKind::Regular) {
        WindowsModule unread;
        unread.unreadable = file.kind() == InputFileKind::Missing ? "not found" : file.what();
        return unread;
    }
    WindowsModule module = readWindowsModule(
        [&file](std::uint64_t offset, std::size_t size, std::string& out) { file.readAt(offset, size, out); });
    // A file that opens and then fails a read (a disk error, a cloud copy
    // that cannot be fetched) is as unread as one that does not open.
    if (file.kind() != InputFileKind::Regular) {
        module = {};
        module.unreadable = file.what();
    }
    return module;
}

bool fileNamesAsiFiles(const std::string& path) {
    constexpr std::size_t CHUNK = std::size_t{1024} * 1024, LIMIT = 16 * CHUNK;
    OpenedInputFile file(path);
    const std::string wide(".\0a\0s\0i\0", 8);
    std::string window;  // the last bytes of the chunk before, so that no name is cut in two
    std::string chunk;
    for (std::size_t read = 0; file.kind() == InputFileKind::Regular && read < LIMIT; read += CHUNK) {
        file.readAt(read, CHUNK, chunk);
        if (chunk.empty())
            break;
        std::string text = window;
        text.append(chunk);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (text.find(".asi") != std::string::npos || text.find(wide) != std::string::npos)
            return true;
        window = text.substr(text.size() > wide.size() ? text.size() - wide.size() : 0);
        if (chunk.size() < CHUNK)
            break;
    }
    return false;
}

std::string moduleVersionText(const std::array<std::uint16_t, 4>& version) {
    std::string text;
    const std::size_t parts = version[3] != 0 ? 4 : 3;
    for (std::size_t part = 0; part < parts; ++part) {
        if (part > 0)
            text += '.';
        text.append(std::to_string(version[part]));
    }
    return text;
}

}  // namespace sim
