// The .xls and RTF writers: BIFF8 records in a compound document, and an RTF table.
#include "database/export_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "database/sql_text.h"

namespace database {

namespace {

// Builds complete .xls and RTF files in memory from an export grid and returns their bytes. For
// .xls, Workbook writes the BIFF8 records, first the part common to the workbook and then one
// sheet, and CompoundFile wraps that stream in 512-byte sectors. The order matters: the cells are
// built first because that fills the string table, which must stand before them, and the sheet's
// offset is patched in once known. BuildRtfFile takes the same grid and the same alternating row
// colours but writes a text table.
class Bytes {
public:
    std::string data;
    void U8(uint8_t v) { data += static_cast<char>(v); }
    // Low byte first, as both .xls layers require: 0x0809 is stored as 09 08. U32 and F64 build on
    // this order.
    void U16(uint16_t v) { U8(v & 0xFF); U8(v >> 8); }
    void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void F64(double d) { uint64_t v; std::memcpy(&v, &d, 8); U32(static_cast<uint32_t>(v)); U32(static_cast<uint32_t>(v >> 32)); }
    void Utf16(std::u16string_view s) { for (char16_t c : s) U16(c); }
    void Zero(size_t n) { data.append(n, '\0'); }
};

void Record(Bytes& out, uint16_t id, const std::string& body) {
    out.U16(id);
    // The length field has 16 bits and nothing is split here, so the caller must keep the body
    // within kMaxRecordData.
    out.U16(static_cast<uint16_t>(body.size()));
    out.data += body;
}

constexpr size_t kMaxRecordData = 8224;
constexpr size_t kMaxXlsRows = 65536;
constexpr size_t kMaxXlsColumns = 256;
constexpr size_t kMaxCellChars = 32767;

// Colour indexes of the palette written below.
constexpr uint16_t kBlack = 8, kWhite = 9, kHeaderGrey = 10, kTableGrey = 11;

// Both forms are 20 bytes long; the style form ignores fillColour.
std::string Xf(uint16_t font, bool style, uint16_t fillColour) {
    Bytes b;
    b.U16(font);
    b.U16(0);  // General number format
    b.U16(style ? 0xFFF5 : 0x0001);
    b.U8(0x20);  // bottom aligned
    b.U8(0);
    b.U8(0);
    b.U8(style ? 0x00 : 0xFC);  // a cell XF sets all its attributes itself
    if (style) {
        b.U32(0);
        b.U32(0);
        b.U16(static_cast<uint16_t>(64 | (65 << 7)));
    } else {
        // Thin lines on all four sides in black, a solid fill of the given colour.
        b.U32(0x1111u | (uint32_t{kBlack} << 16) | (uint32_t{kBlack} << 23));
        b.U32(uint32_t{kBlack} | (uint32_t{kBlack} << 7) | (1u << 26));
        // The fill colour sits in the low seven bits with a second colour above it: white gives 9
        // + 64 * 128 = 8201.
        b.U16(static_cast<uint16_t>(fillColour | (64 << 7)));
    }
    return b.data;
}

std::string Font(bool bold) {
    Bytes b;
    b.U16(200);
    b.U16(0);
    b.U16(0x7FFF);
    b.U16(bold ? 700 : 400);
    b.U16(0);
    b.U8(0);
    b.U8(0);
    b.U8(0);
    b.U8(0);
    // The length of the font name below; it must change with the name.
    b.U8(5);
    b.U8(0);
    b.data += "Arial";
    return b.data;
}

// The shared string table, split into CONTINUE records where it grows past a record.
void WriteSst(Bytes& out, const std::vector<std::u16string>& strings) {
    std::vector<std::string> records(1);
    Bytes head;
    // The format wants the number of uses and the number of distinct strings. Equal texts are not
    // merged, so both are the same.
    head.U32(static_cast<uint32_t>(strings.size()));
    head.U32(static_cast<uint32_t>(strings.size()));
    records.back() = head.data;
    for (const auto& s : strings) {
        // A string's three-byte header must not be split between records, so it starts a new one
        // unless the header and one character still fit.
        if (records.back().size() + 5 > kMaxRecordData) records.emplace_back();
        Bytes h;
        h.U16(static_cast<uint16_t>(s.size()));
        h.U8(0x01);
        records.back() += h.data;
        size_t done = 0;
        while (done < s.size()) {
            // Rounded down, so no character is split. A first string of 5000 characters follows 8
            // + 3 bytes: 4106 characters fit in the first record and 894 go on in the next.
            const size_t room = (kMaxRecordData - records.back().size()) / 2;
            if (room == 0) {
                records.emplace_back(1, '\x01');  // a string going on repeats its flags
                continue;
            }
            const size_t n = std::min(room, s.size() - done);
            Bytes c;
            c.Utf16(std::u16string_view(s).substr(done, n));
            records.back() += c.data;
            done += n;
        }
    }
    for (size_t i = 0; i < records.size(); ++i) Record(out, i == 0 ? 0x00FC : 0x003C, records[i]);
}

std::string Workbook(const ExportGrid& grid) {
    // The header row takes one of the rows, which leaves 65535 for data.
    if (grid.rows.size() + 1 > kMaxXlsRows)
        throw foundation::Error(FromUtf8("Arkusz .xls mieści najwyżej 65536 wierszy."));
    if (grid.columns.size() > kMaxXlsColumns)
        throw foundation::Error(FromUtf8("Arkusz .xls mieści najwyżej 256 kolumn."));
    Bytes wb;
    auto bof = [](uint16_t kind) {
        Bytes b;
        b.U16(0x0600);
        b.U16(kind);
        b.U16(0x0DBB);
        b.U16(0x07CC);
        b.U32(0);
        b.U32(0x06);
        return b.data;
    };
    Record(wb, 0x0809, bof(0x0005));
    { Bytes b; b.U16(1200); Record(wb, 0x0042, b.data); }  // CODEPAGE: UTF-16
    {
        Bytes b;
        b.U16(0); b.U16(0); b.U16(0x4000); b.U16(0x2000); b.U16(0x0038); b.U16(0); b.U16(0); b.U16(1); b.U16(0x0258);
        Record(wb, 0x003D, b.data);
    }
    for (int i = 0; i < 4; ++i) Record(wb, 0x0031, Font(false));  // font 4 does not exist in BIFF
    Record(wb, 0x0031, Font(true));                              // index 5: the header row
    {
        Bytes b;
        b.U16(56);
        for (int i = 0; i < 56; ++i) {
            uint32_t rgb = 0xFFFFFF;
            // Palette entry i is colour index i + 8, so the header grey, index 10, is entry 2.
            if (i + 8 == kBlack) rgb = 0x000000;
            if (i + 8 == kHeaderGrey) rgb = 0xC0C0C0;
            if (i + 8 == kTableGrey) rgb = 0xE5E5E5;
            b.U8(static_cast<uint8_t>(rgb >> 16)); b.U8(static_cast<uint8_t>(rgb >> 8)); b.U8(static_cast<uint8_t>(rgb)); b.U8(0);
        }
        Record(wb, 0x0092, b.data);
    }
    // These fifteen style formats take indexes 0 to 14. The cell code uses 15, 16 and 17 as plain
    // numbers, so adding or removing a format here shifts them.
    for (int i = 0; i < 15; ++i) Record(wb, 0x00E0, Xf(0, true, 0));
    Record(wb, 0x00E0, Xf(0, false, kWhite));       // 15: odd rows
    Record(wb, 0x00E0, Xf(0, false, kTableGrey));   // 16: even rows
    Record(wb, 0x00E0, Xf(5, false, kHeaderGrey));  // 17: the header row
    { Bytes b; b.U16(0x8000); b.U8(0); b.U8(0xFF); Record(wb, 0x0293, b.data); }
    // The offset is the first field of the next record; the 4 skips that record's id and length.
    // No record may be added between this line and that one.
    const size_t sheetOffsetAt = wb.data.size() + 4;
    {
        Bytes b;
        b.U32(0);  // patched below
        b.U8(0);
        b.U8(0);
        const std::u16string name = u"Arkusz1";
        b.U8(static_cast<uint8_t>(name.size()));
        b.U8(0x01);
        b.Utf16(name);
        Record(wb, 0x0085, b.data);
    }
    std::vector<std::u16string> strings;
    auto addString = [&](std::u16string s) {
        // Longer texts are cut without an error, unlike too many rows or columns.
        if (s.size() > kMaxCellChars) s.resize(kMaxCellChars);
        strings.push_back(std::move(s));
        return static_cast<uint32_t>(strings.size() - 1);
    };
    // Kept apart from wb because the string table comes earlier in the stream, yet is complete
    // only after the last label.
    Bytes cells;
    auto label = [&](size_t row, size_t col, uint16_t xf, const std::u16string& text) {
        Bytes b;
        b.U16(static_cast<uint16_t>(row)); b.U16(static_cast<uint16_t>(col)); b.U16(xf); b.U32(addString(text));
        Record(cells, 0x00FD, b.data);
    };
    for (size_t c = 0; c < grid.columns.size(); ++c) label(0, c, 17, grid.columns[c]);
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        const uint16_t xf = (r % 2 == 0) ? 15 : 16;
        // Cells beyond the columns are dropped, and a short row simply has no records for the
        // rest.
        for (size_t c = 0; c < grid.rows[r].size() && c < grid.columns.size(); ++c) {
            const ExportCell& cell = grid.rows[r][c];
            if (cell.isNumber) {
                Bytes b;
                // Row 0 is the header, so data row r goes to sheet row r + 1.
                b.U16(static_cast<uint16_t>(r + 1)); b.U16(static_cast<uint16_t>(c)); b.U16(xf); b.F64(cell.number);
                Record(cells, 0x0203, b.data);
            } else {
                label(r + 1, c, xf, cell.text);
            }
        }
    }
    WriteSst(wb, strings);
    Record(wb, 0x000A, "");
    // Taken right before the sheet's opening record, which is where the offset must point.
    const uint32_t sheetOffset = static_cast<uint32_t>(wb.data.size());
    for (int i = 0; i < 4; ++i) wb.data[sheetOffsetAt + static_cast<size_t>(i)] = static_cast<char>((sheetOffset >> (8 * i)) & 0xFF);

    Record(wb, 0x0809, bof(0x0010));
    {
        std::u16string h = u"&C";
        for (char16_t ch : grid.header) {
            // An ampersand starts a code in the header text, like the &C for centring above, so a
            // literal one is doubled.
            if (ch == u'&') h += u'&';
            h += ch;
        }
        if (h.size() > 255) h.resize(255);
        Bytes b;
        b.U16(static_cast<uint16_t>(h.size())); b.U8(0x01); b.Utf16(h);
        Record(wb, 0x0014, b.data);
    }
    { Bytes b; b.F64(0.8); Record(wb, 0x0028, b.data); }
    { Bytes b; b.F64(0.8); Record(wb, 0x0029, b.data); }
    // Without columns, size() - 1 would wrap round to a huge last column.
    if (!grid.columns.empty()) {
        Bytes b;
        b.U16(0); b.U16(static_cast<uint16_t>(grid.columns.size() - 1)); b.U16(25 * 256); b.U16(15); b.U16(0); b.U16(0);
        Record(wb, 0x007D, b.data);
    }
    {
        Bytes b;
        // The row and column ends are exclusive: 10 data rows and the header give 11.
        b.U32(0); b.U32(static_cast<uint32_t>(grid.rows.size() + 1)); b.U16(0); b.U16(static_cast<uint16_t>(grid.columns.size())); b.U16(0);
        Record(wb, 0x0200, b.data);
    }
    wb.data += cells.data;
    {
        Bytes b;
        b.U16(0x06B6); b.U16(0); b.U16(0); b.U32(64); b.U16(0); b.U16(0); b.U32(0);
        Record(wb, 0x023E, b.data);
    }
    Record(wb, 0x000A, "");
    return wb.data;
}

constexpr uint32_t kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;

void DirEntry(Bytes& out, std::u16string_view name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
    const size_t at = out.data.size();
    out.Utf16(name);
    // The name field is always 64 bytes, so a name may have at most 31 characters to leave room
    // for its closing zero. The whole entry comes to 128 bytes.
    out.Zero(64 - name.size() * 2);
    // The length is in bytes and counts the closing zero: "Workbook" gives 18.
    out.U16(name.empty() ? 0 : static_cast<uint16_t>((name.size() + 1) * 2));
    out.U8(type);
    out.U8(1);  // black
    out.U32(kFreeSect);
    out.U32(kFreeSect);
    out.U32(child);
    out.Zero(16 + 4 + 16);
    out.U32(start);
    out.U32(size);
    out.U32(0);
    (void)at;
}

// A compound document holding one stream named "Workbook".
std::string CompoundFile(std::string stream) {
    if (stream.size() < 4096) stream.resize(4096, '\0');  // below that a mini stream would be needed
    // Taken after the padding to 4096 but before the padding to whole sectors, so the directory
    // never shows a size that calls for a mini stream.
    const uint32_t streamSize = static_cast<uint32_t>(stream.size());
    const uint32_t w = (streamSize + 511) / 512;
    stream.resize(size_t{w} * 512, '\0');
    // Sectors: the stream, one directory sector, the FAT, then DIFAT sectors if needed.
    uint32_t fat = 1, dif = 0;
    // The FAT also has to list its own sectors, so the counts are repeated until they settle. With
    // w = 127 the total is 129, which needs 2 FAT sectors; the total of 130 still needs 2 and the
    // loop ends.
    for (;;) {
        const uint32_t total = w + 1 + fat + dif;
        const uint32_t needFat = (total + 127) / 128;
        // The header holds 109 FAT sector numbers; each DIFAT sector adds 127, its last slot being
        // the link to the next one.
        const uint32_t needDif = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDif == dif) break;
        fat = needFat;
        dif = needDif;
    }
    const uint32_t dirSector = w, fatStart = w + 1, difStart = w + 1 + fat;
    std::vector<uint32_t> table(size_t{fat} * 128, kFreeSect);
    // Each stream sector points to the one after it, and the last ends the chain.
    for (uint32_t i = 0; i < w; ++i) table[i] = i + 1 < w ? i + 1 : kEndOfChain;
    table[dirSector] = kEndOfChain;
    for (uint32_t i = 0; i < fat; ++i) table[fatStart + i] = kFatSect;
    for (uint32_t i = 0; i < dif; ++i) table[difStart + i] = kDifSect;

    Bytes out;
    const uint8_t sig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (uint8_t b : sig) out.U8(b);
    out.Zero(16);
    out.U16(0x003E); out.U16(0x0003); out.U16(0xFFFE); out.U16(9); out.U16(6);
    out.Zero(6);
    out.U32(0);      // directory sectors (must be 0 for version 3)
    out.U32(fat);
    out.U32(dirSector);
    out.U32(0);
    out.U32(4096);
    out.U32(kEndOfChain); out.U32(0);  // no mini FAT
    out.U32(dif ? difStart : kEndOfChain); out.U32(dif);
    for (uint32_t i = 0; i < 109; ++i) out.U32(i < fat ? fatStart + i : kFreeSect);
    // From here the order must match the sector numbers worked out above: stream, directory, FAT,
    // DIFAT. The header is exactly 512 bytes, so sector 0 starts right behind it.
    out.data += stream;
    Bytes dir;
    // The child number 1 is the position of the "Workbook" entry below.
    DirEntry(dir, u"Root Entry", 5, 1, kEndOfChain, 0);
    DirEntry(dir, u"Workbook", 2, kFreeSect, 0, streamSize);
    // Two empty entries fill the directory sector: 4 * 128 = 512 bytes.
    DirEntry(dir, u"", 0, kFreeSect, 0, 0);
    DirEntry(dir, u"", 0, kFreeSect, 0, 0);
    out.data += dir.data;
    for (uint32_t v : table) out.U32(v);
    for (uint32_t d = 0; d < dif; ++d) {
        for (uint32_t i = 0; i < 127; ++i) {
            const uint32_t n = 109 + d * 127 + i;
            out.U32(n < fat ? fatStart + n : kFreeSect);
        }
        out.U32(d + 1 < dif ? difStart + d + 1 : kEndOfChain);
    }
    return out.data;
}

void RtfText(std::string& out, std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\r') {
            if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            // The blank ends the control word and is not shown; without it, following letters
            // would be read as part of the word.
            out += "\\line ";
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            // other control characters have no place in a cell
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    }
}

} // namespace

std::string BuildXlsFile(const ExportGrid& grid) { return CompoundFile(Workbook(grid)); }

std::string BuildRtfFile(const ExportGrid& grid) {
    // Colours: 1 the table (E5E5E5), 2 odd rows (FFFFFF), 3 the header row (C0C0C0).
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl;\\red229\\green229\\blue229;\\red255\\green255\\blue255;\\red192\\green192\\blue192;}\r\n"
        "\\f0\\fs20\r\n";
    constexpr int kCellWidth = 2000;
    auto row = [&](const std::vector<std::u16string>& texts, int colour, bool bold) {
        out += "\\trowd\\trgaph70";
        for (size_t c = 0; c < texts.size(); ++c) {
            out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            // \cellx gives the cell's right edge from the start of the row, not its width, so the
            // third column gets 6000.
            out += "\\clcbpat" + std::to_string(colour) + "\\cellx" + std::to_string(kCellWidth * static_cast<int>(c + 1));
        }
        out += "\r\n";
        for (const auto& t : texts) {
            out += "\\pard\\intbl";
            out += bold ? "\\b " : " ";
            RtfText(out, t);
            out += bold ? "\\b0\\cell\r\n" : "\\cell\r\n";
        }
        out += "\\row\r\n";
    };
    if (!grid.columns.empty()) {
        row(grid.columns, 3, true);
        for (size_t r = 0; r < grid.rows.size(); ++r) {
            std::vector<std::u16string> texts;
            for (size_t c = 0; c < grid.columns.size(); ++c)
                texts.push_back(c < grid.rows[r].size() ? grid.rows[r][c].text : std::u16string());
            // The first data row is white and the next grey, as in the .xls sheet.
            row(texts, r % 2 == 0 ? 2 : 1, false);
        }
    }
    out += "\\pard\\par\r\n}\r\n";
    return out;
}

} // namespace database
