// Writes a compiled book as C++ source (BookTables.cpp) and its resource list (resources.txt),
// both replaced together or neither.
//
// Strings are written with every byte that is not plain printable ASCII, and every quote,
// backslash and question mark, as a three-digit octal escape: such an escape never runs on
// into the next character, and no trigraph can form.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tools/compiler/BookCompiler.h"

namespace velmora {

namespace {

constexpr int kNumbersPerLine = 12;

std::string cString(std::string_view text) {
    static constexpr char kOctal[] = "01234567";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            out += {'\\', kOctal[byte >> 6], kOctal[(byte >> 3) & 7], kOctal[byte & 7]};
        }
    }
    return out + "\"";
}

std::string cString(const char* text) {
    return cString(std::string_view(text));
}

template <typename Number>
void writeNumbers(std::ostream& out, const Number* numbers, int count) {
    for (int i = 0; i < count; ++i) {
        out << (i % kNumbersPerLine == 0 ? "\n    " : " ") << numbers[i] << ",";
    }
    out << "\n";
}

// One word of the pool per line, each with its NUL.
void writeBlock(std::ostream& out, const TextBlock& block, int index) {
    out << "const char kPool" << index << "[] =";
    std::string_view pool(block.wordPool, static_cast<std::size_t>(block.poolSize));
    if (pool.empty()) {
        out << " \"\"";
    }
    while (!pool.empty()) {
        const std::size_t end = pool.find('\0');
        out << "\n    " << cString(pool.substr(0, end)) << " \"\\000\"";
        pool.remove_prefix(end == std::string_view::npos ? pool.size() : end + 1);
    }
    out << ";\n";
    if (block.wordCount > 0) {
        out << "const std::uint16_t kOffsets" << index << "[] = {";
        writeNumbers(out, block.wordOffsets, block.wordCount);
        out << "};\n";
    }
}

void writeBlocks(std::ostream& out, const Book& book) {
    for (int i = 0; i < book.blockCount; ++i) {
        writeBlock(out, book.blocks[i], i);
    }
    if (book.blockCount == 0) {
        return;
    }
    out << "const TextBlock kBlocks[] = {\n";
    for (int i = 0; i < book.blockCount; ++i) {
        const TextBlock& block = book.blocks[i];
        out << "    {" << (block.wordCount > 0 ? "kOffsets" + std::to_string(i) : "nullptr") << ", "
            << block.wordCount << ", kPool" << i << ", " << block.poolSize << "},\n";
    }
    out << "};\n";
}

void writeParagraphs(std::ostream& out, const Book& book) {
    out << "const ParagraphEntry kParagraphs[kParagraphCount] = {\n";
    for (int i = 0; i < kParagraphCount; ++i) {
        const ParagraphEntry& entry = book.paragraphs[i];
        out << "    {" << entry.block << ", " << entry.firstWord << ", " << entry.endWord
            << "},  // " << i << "\n";
    }
    out << "};\n";
}

void writePicturesAndSounds(std::ostream& out, const Book& book) {
    if (book.pictureCount > 0) {
        out << "const PictureEntry kPictures[] = {\n";
        for (int i = 0; i < book.pictureCount; ++i) {
            const PictureEntry& picture = book.pictures[i];
            out << "    {" << picture.bitmapId << ", " << picture.width << ", " << picture.height
                << ", " << cString(picture.altText) << "},\n";
        }
        out << "};\n";
    }
    if (book.soundCount > 0) {
        out << "const char* const kSoundNames[] = {\n";
        for (int i = 0; i < book.soundCount; ++i) {
            out << "    " << cString(book.soundNames[i]) << ",\n";
        }
        out << "};\n";
    }
}

void writeValueLists(std::ostream& out, const Book& book) {
    for (int i = 0; i < kVariableCount; ++i) {
        const VariableDefinition& variable = book.variables[i];
        if (variable.valueTexts != nullptr) {
            out << "const char* const kValues" << i << "[] = {";
            for (int v = 0; v < variable.count; ++v) {
                out << "\n    " << cString(variable.valueTexts[v]) << ",";
            }
            out << "\n};\n";
        }
        if (variable.valuePictures != nullptr) {
            out << "const std::int16_t kPictureValues" << i << "[] = {";
            writeNumbers(out, variable.valuePictures, variable.count);
            out << "};\n";
        }
    }
}

const char* kindName(VariableKind kind) {
    switch (kind) {
        case VariableKind::Number:
            return "VariableKind::Number";
        case VariableKind::PictureList:
            return "VariableKind::PictureList";
        case VariableKind::ValueList:
            break;
    }
    return "VariableKind::ValueList";
}

void writeVariables(std::ostream& out, const Book& book) {
    writeValueLists(out, book);
    out << "const VariableDefinition kVariables[kVariableCount] = {\n";
    for (int i = 0; i < kVariableCount; ++i) {
        const VariableDefinition& variable = book.variables[i];
        const std::string n = std::to_string(i);
        out << "    {" << cString(variable.name) << ", " << kindName(variable.kind) << ", "
            << variable.count << ", " << variable.minimum << ", " << variable.detailParagraph
            << ", " << (variable.valueTexts ? "kValues" + n : "nullptr") << ", "
            << (variable.valuePictures ? "kPictureValues" + n : "nullptr") << "},\n";
    }
    out << "};\n";
}

void writeRestarts(std::ostream& out, const Book& book) {
    out << "const RestartDefinition kRestarts[kRestartPointCount] = {\n";
    for (int i = 0; i < kRestartPointCount; ++i) {
        out << "    {" << cString(book.restarts[i].name) << ", " << book.restarts[i].paragraph
            << "},\n";
    }
    out << "};\n";
}

void writeBookRecord(std::ostream& out, const Book& book) {
    const BookInfo& info = book.info;
    out << "const Book kBook = {\n"
        << "    {" << cString(info.title) << ",\n     " << cString(info.copyright) << ",\n     "
        << cString(info.language) << ",\n     " << cString(info.author) << ",\n     "
        << info.logoPicture << ",\n     " << cString(info.creditsNote) << ",\n     "
        << info.coverPicture << ",\n     " << cString(info.website) << ",\n     "
        << cString(info.contact) << ",\n     " << cString(info.support) << "},\n"
        << "    " << (book.blockCount > 0 ? "kBlocks" : "nullptr") << ", " << book.blockCount
        << ",\n    kParagraphs,\n    " << (book.pictureCount > 0 ? "kPictures" : "nullptr") << ", "
        << book.pictureCount << ",\n    " << (book.soundCount > 0 ? "kSoundNames" : "nullptr")
        << ", " << book.soundCount << ",\n    kVariables,\n    kRestarts,\n};\n";
}

std::string tablesSource(const Book& book) {
    std::ostringstream out;
    out << "// Generated by `velmora build` from the book's source. Do not edit.\n"
        << "#include <cstdint>\n\n#include \"story/CompiledInBook.h\"\n\n"
        << "namespace velmora {\n\nnamespace {\n\n";
    writeBlocks(out, book);
    writeParagraphs(out, book);
    writePicturesAndSounds(out, book);
    writeVariables(out, book);
    writeRestarts(out, book);
    writeBookRecord(out, book);
    out << "\n}  // namespace\n\nconst Book& compiledInBook() { return kBook; }\n\n"
        << "}  // namespace velmora\n";
    return out.str();
}

// A path as the resource list writes it: as it is, to the end of its line, unless it holds a
// control character (a line break would end its line), a double quote or a backslash, or ends
// with a blank; then in double quotes, with those characters escaped as in C.
std::string listedPath(const std::string& path) {
    const auto special = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '"' || c == '\\';
    };
    if (std::none_of(path.begin(), path.end(), special) && (path.empty() || path.back() != ' ')) {
        return path;
    }
    static constexpr char kOctal[] = "01234567";
    std::string out = "\"";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += {'\\', c};
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += {'\\', kOctal[byte >> 6], kOctal[(byte >> 3) & 7], kOctal[byte & 7]};
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string resourceList(const CompiledBook& book) {
    std::ostringstream out;
    for (const PictureResource& picture : book.pictures()) {
        out << "bitmap " << picture.bitmapId << " " << listedPath(picture.file.string()) << "\n";
    }
    for (const SoundResource& sound : book.sounds()) {
        out << "wave " << sound.resourceName << " " << listedPath(sound.file.string()) << "\n";
    }
    return out.str();
}

bool hasContent(const std::filesystem::path& file, const std::string& content) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream existing;
    existing << in.rdbuf();
    return existing.str() == content;
}

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

// Writes `content` as the whole of a new file; the system's reason when it cannot.
bool writeNewFile(const std::filesystem::path& file, const std::string& content,
                  std::string& reason) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        reason = systemReason(errno);
        return false;
    }
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            reason = systemReason(written < 0 ? errno : ENOSPC);
            ::close(descriptor);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::close(descriptor) != 0) {
        reason = systemReason(errno);
        return false;
    }
    return true;
}

// One generated file on its way in: written beside its place first, then moved into it, with
// the old one kept aside until every file is in.
struct OutputFile {
    std::filesystem::path file;
    std::string content;
    std::filesystem::path temporary;
    std::filesystem::path kept;
    bool written = false;
    bool movedAside = false;
    bool movedIn = false;
};

// Replaces every file or none: when a file cannot be written or moved in, all that was done
// before it is put back.
class OutputSet {
  public:
    explicit OutputSet(std::vector<Diagnostic>& diagnostics) : diagnostics_(diagnostics) {}

    // A file whose content would not change is left alone, so that the build does not redo
    // its users.
    void add(const std::filesystem::path& file, std::string content) {
        if (!hasContent(file, content)) {
            files_.push_back(
                {file, std::move(content), withSuffix(file, ".tmp"), withSuffix(file, ".old")});
        }
    }

    bool replaceAll() {
        if (!checkPlaces() || !writeAll() || !moveAllIn()) {
            undo();
            return false;
        }
        for (const OutputFile& output : files_) {
            std::error_code ignored;
            std::filesystem::remove(output.kept, ignored);
        }
        return true;
    }

  private:
    static std::filesystem::path withSuffix(std::filesystem::path file, const char* suffix) {
        file += suffix;
        return file;
    }

    void fail(const std::filesystem::path& file, const std::string& message) {
        diagnostics_.push_back({file.string(), 0, message});
    }

    // Only a file is replaced: a folder (or anything else) in the way stays as it is.
    bool checkPlaces() {
        for (const OutputFile& output : files_) {
            std::error_code error;
            const auto status = std::filesystem::status(output.file, error);
            if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
                fail(output.file, "cannot replace it: it is not a regular file");
                return false;
            }
        }
        return true;
    }

    bool writeAll() {
        for (OutputFile& output : files_) {
            std::string reason;
            if (!writeNewFile(output.temporary, output.content, reason)) {
                fail(output.temporary, "cannot write the file: " + reason);
                return false;
            }
            output.written = true;
        }
        return true;
    }

    bool moveAllIn() {
        for (OutputFile& output : files_) {
            std::error_code error;
            if (std::filesystem::exists(output.file, error)) {
                std::filesystem::rename(output.file, output.kept, error);
                if (error) {
                    fail(output.file, "cannot move the old file aside: " + error.message());
                    return false;
                }
                output.movedAside = true;
            }
            std::filesystem::rename(output.temporary, output.file, error);
            if (error) {
                fail(output.file, "cannot move the new file in: " + error.message());
                return false;
            }
            output.movedIn = true;
        }
        return true;
    }

    void undo() {
        for (auto output = files_.rbegin(); output != files_.rend(); ++output) {
            std::error_code ignored;
            if (output->movedAside) {
                std::filesystem::rename(output->kept, output->file, ignored);
            } else if (output->movedIn) {
                std::filesystem::remove(output->file, ignored);
            }
            if (output->written && !output->movedIn) {
                std::filesystem::remove(output->temporary, ignored);
            }
        }
    }

    std::vector<Diagnostic>& diagnostics_;
    std::vector<OutputFile> files_;
};

}  // namespace

bool writeGeneratedSources(const CompiledBook& book, const std::filesystem::path& outDir,
                           std::vector<Diagnostic>& diagnostics) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        diagnostics.push_back({outDir.string(), 0, "cannot create the folder: " + error.message()});
        return false;
    }
    OutputSet outputs(diagnostics);
    outputs.add(outDir / "BookTables.cpp", tablesSource(book.book()));
    outputs.add(outDir / "resources.txt", resourceList(book));
    return outputs.replaceAll();
}

}  // namespace velmora
