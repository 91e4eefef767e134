#include "tools/compiler/BookBuilder.h"

#include <map>

#include "tools/compiler/ResourceFiles.h"
#include "tools/compiler/SourceText.h"
#include "tools/compiler/Utf8ToWindows1252.h"

namespace velmora::compiler {

namespace {

// The reader's own navigation-bar bitmaps use these ids.
constexpr int kFirstReservedBitmap = 1107;
// Both ends are included: 1106 and 1116 are outside the reserved range.
constexpr int kLastReservedBitmap = 1115;
// The largest value a signed 16-bit integer holds, which is the type a picture's sides are stored
// in.
constexpr int kLargestPictureSide = 32767;

// The file as the file system names it: the source's text is held in the book's character set.
std::filesystem::path resolve(const std::filesystem::path& folder, const std::string& file) {
    // The name is converted to UTF-8 before it becomes a path. Normalizing works on the text of
    // the path alone, so the file need not exist, as is the case when file checks are off.
    return std::filesystem::absolute(folder / windows1252ToUtf8(file)).lexically_normal();
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// `what` is printed and also selects the format named for a wrong file: exactly "picture" gives
// BMP, anything else WAVE.
void reportFileProblem(const FileCheck& check, const std::string& what, const std::string& file,
                       int line, DiagnosticSink& sink) {
    const std::string named = what + " file " + quoted(file);
    switch (check.problem) {
        case FileProblem::None:
        case FileProblem::TooLarge:  // only headers are read
            break;
        case FileProblem::Missing:
            sink.error(line, named + " is missing");
            break;
        case FileProblem::Unreadable:
            sink.error(line, named + " cannot be read" +
                                 (check.reason.empty() ? "" : ": " + check.reason));
            break;
        case FileProblem::NotRegular:
            sink.error(line, named + " is not a regular file");
            break;
        case FileProblem::WrongFormat:
            sink.error(line, named + " is not a " + (what == "picture" ? "BMP" : "WAVE") + " file");
            break;
        case FileProblem::CutShort:
            sink.error(line, named + " is cut short: it ends before the pixels its header gives");
            break;
    }
}

// One resource id or name must always name the same file.
template <typename Key>
bool claimResource(std::map<Key, const std::string*>& owners, const Key& key,
                   const std::string& file, const std::string& what, int line,
                   DiagnosticSink& sink) {
    // The first file to use a key stays its owner. The map stores the address of the caller's
    // string, not a copy, so that string must outlive the map.
    const auto [owner, isNew] = owners.try_emplace(key, &file);
    // There are three outcomes: a new key returns true, the same key with the same file returns
    // false silently, and the same key with another file is an error. File names are compared as
    // written, so "a.bmp" and "./a.bmp" count as different.
    if (!isNew && *owner->second != file) {
        sink.error(line, what + " already names " + quoted(*owner->second));
        return false;
    }
    return isNew;
}

// Returns an entry of zeros after any problem, so the caller can still fill in the picture's place
// in the table.
PictureEntry checkedPicture(const PictureSource& picture, const std::filesystem::path& path,
                            DiagnosticSink& sink) {
    BitmapSize size;
    const FileCheck check = readBitmapSize(path, size);
    reportFileProblem(check, "picture", picture.file, picture.line, sink);
    if (check.problem != FileProblem::None) {
        return {};
    }
    // This must come before the narrowing below: a width of 40000 would otherwise be stored as
    // -25536.
    if (size.width > kLargestPictureSide || size.height > kLargestPictureSide) {
        sink.error(picture.line, "picture file " + quoted(picture.file) + " is larger than " +
                                     std::to_string(kLargestPictureSide) + " pixels");
        return {};
    }
    // The leading 0 holds the place of the bitmap id, which the caller sets.
    return {0, static_cast<std::int16_t>(size.width), static_cast<std::int16_t>(size.height)};
}

}  // namespace

void buildPictures(const BookSource& source, const std::filesystem::path& folder,
                   const CompileOptions& options, OwnedBook& book, DiagnosticSink& sink) {
    std::map<int, const std::string*> owners;
    for (const auto& [number, picture] : source.pictures) {
        // A reserved id is reported without leaving the loop, so problems with the picture's file
        // are found in the same run.
        if (picture.bitmapId >= kFirstReservedBitmap && picture.bitmapId <= kLastReservedBitmap) {
            sink.error(picture.line, "bitmap id " + std::to_string(picture.bitmapId) +
                                         " is kept for the reader's navigation bar");
        }
        const std::filesystem::path path = resolve(folder, picture.file);
        PictureEntry entry =
            options.checkFiles ? checkedPicture(picture, path, sink) : PictureEntry{};
        entry.bitmapId = static_cast<std::uint16_t>(picture.bitmapId);
        // The table and the alternative texts grow together, so one number is valid in both. If
        // the first picture is number 3, both get 4 places and 0 to 2 stay empty.
        if (book.pictureTable.size() <= static_cast<std::size_t>(number)) {
            book.pictureTable.resize(number + 1);  // numbers left out get bitmap 0
            book.pictureAltTexts.resize(number + 1);
        }
        book.pictureTable[number] = entry;
        book.pictureAltTexts[number] = picture.altText;
        const std::string what = "bitmap id " + std::to_string(picture.bitmapId);
        // Two picture numbers may share an id when they name the same file. Both get a place in
        // the table, but the file is listed once, under the lower number.
        if (claimResource(owners, picture.bitmapId, picture.file, what, picture.line, sink)) {
            book.pictureFiles.push_back({number, picture.bitmapId, path, entry.width, entry.height,
                                         picture.line, windows1252ToUtf8(picture.file)});
        }
    }
}

// Follows the same pattern as pictures, with the sound's name as the key instead of an id.
void buildSounds(const BookSource& source, const std::filesystem::path& folder,
                 const CompileOptions& options, OwnedBook& book, DiagnosticSink& sink) {
    std::map<std::string, const std::string*> owners;
    for (const auto& [number, sound] : source.sounds) {
        const std::filesystem::path path = resolve(folder, sound.file);
        if (options.checkFiles) {
            reportFileProblem(checkWaveFile(path), "wave", sound.file, sound.line, sink);
        }
        if (book.soundNames.size() <= static_cast<std::size_t>(number)) {
            book.soundNames.resize(number + 1);  // numbers left out get an empty name
        }
        book.soundNames[number] = sound.name;
        const std::string what = "sound name " + quoted(sound.name);
        if (claimResource(owners, sound.name, sound.file, what, sound.line, sink)) {
            book.soundFiles.push_back({number, sound.name, path, sound.line});
        }
    }
}

void buildInfo(const BookSource& source, OwnedBook& book, DiagnosticSink& sink) {
    const InfoSource& info = source.info;
    // The texts are assigned by position, so changing this order changes which text is which.
    book.infoTexts = {info.title,       info.copyright, info.language, info.author,
                      info.creditsNote, info.website,   info.contact,  info.support};
    book.logoPicture = static_cast<std::int16_t>(info.logoPicture);
    book.coverPicture = static_cast<std::int16_t>(info.coverPicture);
    // A line of 0 means the source doesn't give the field, so its number is not looked up.
    const auto check = [&](const char* what, int picture, int line) {
        if (line != 0 && source.pictures.count(picture) == 0) {
            sink.error(line, std::string(what) + " names picture " + std::to_string(picture) +
                                 ", which is not in [pictures]");
        }
    };
    check("logo", info.logoPicture, info.logoLine);
    check("cover", info.coverPicture, info.coverLine);
}

namespace {

void buildValueList(const VariableSource& source, const std::map<int, PictureSource>& pictures,
                    VariableDefinition& definition, OwnedVariable& owned, DiagnosticSink& sink) {
    const int valueCount = static_cast<int>(source.values.size());
    // Points at the values when the source has them, and otherwise at the count.
    const int line = source.valuesLine != 0 ? source.valuesLine : source.countLine;
    if (valueCount > kMaximumListValues) {
        sink.error(line,
                   "a value list holds at most " + std::to_string(kMaximumListValues) + " values");
    } else if (!source.badKind && source.countLine != 0 && source.count != valueCount) {
        // A count is optional for a list, but if given it must match: 4 values with a count of 5
        // is an error. After a bad kind the comparison is skipped, as the section may not have
        // been meant as a list.
        sink.error(line, "the value list has " + std::to_string(valueCount) +
                             " values but count is " + std::to_string(source.count));
    }
    // The count comes from the values themselves, not from the stated count, and stays within the
    // limit even after the error above.
    definition.count = static_cast<std::int16_t>(std::min(valueCount, kMaximumListValues));
    if (source.kind == VariableKind::ValueList) {
        owned.texts = source.values;
        return;
    }
    for (const std::string& value : source.values) {
        const auto picture =
            readNumber(value, 0, kMaximumPictures - 1, "picture number", source.valuesLine, sink);
        if (picture && pictures.count(*picture) == 0) {
            sink.error(source.valuesLine, "the value list names picture " +
                                              std::to_string(*picture) +
                                              ", which is not in [pictures]");
        }
        // An entry is added even when no number could be read, with 0 in its place, so later
        // entries keep their positions.
        owned.pictures.push_back(static_cast<std::int16_t>(picture.value_or(0)));
    }
}

}  // namespace

void buildVariables(const BookSource& source, OwnedBook& book, DiagnosticSink& sink) {
    for (const auto& [number, variable] : source.variables) {
        // The number is used directly as an index and the tables are not grown here, so it must
        // already be in range.
        VariableDefinition& definition = book.variables[number];
        OwnedVariable& owned = book.variableStorage[number];
        owned.name = variable.name;
        definition.kind = variable.kind;
        definition.minimum = static_cast<std::int16_t>(variable.minimum);
        definition.detailParagraph = static_cast<std::int16_t>(variable.detailParagraph);
        if (variable.kind != VariableKind::Number) {
            buildValueList(variable, source.pictures, definition, owned, sink);
        } else if (variable.valuesLine != 0) {
            sink.error(variable.valuesLine, "a number variable has no values");
        } else {
            // For a number the count is one more than the highest value, so a minimum of 0 and a
            // count of 11 allow 0 to 10.
            definition.count = static_cast<std::int16_t>(variable.count);
        }
    }
}

// Copies names and paragraphs without checking them, which is why it takes no sink.
void buildRestarts(const BookSource& source, OwnedBook& book) {
    for (const auto& [number, restart] : source.restarts) {
        book.restartNames[number] = restart.name;
        book.restarts[number].paragraph = static_cast<std::int16_t>(restart.paragraph);
    }
}

}  // namespace velmora::compiler
