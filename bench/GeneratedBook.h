// A full-size book folder for the preview's benchmarks, written in the source format: 531
// named paragraphs (0 to 530) whose titles, prose and button labels are cut from the sample
// book's paragraphs, with the sample book's kind of markup (breaks, pictures, conditions with
// blocks, setters, printed values, word buttons to other paragraphs by name, now and then a
// side page, an answer box, a chance, a sound, a restart point), eight named variables, four
// restart points, four pictures and two sounds. One paragraph carries a sentence with an
// edition number, so that each save can change the page on screen a little.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "story/Book.h"

namespace velmora::bench {

// The paragraph the reader stands at, and the sentence of it that each edition rewrites.
inline constexpr int kEditedParagraph = 265;
inline constexpr const char* kEditedParagraphName = "scene-265";
inline std::string editionSentence(int edition) {
    return "The tide mark on the post reads " + std::to_string(edition) + " feet.";
}

// What the sample book's paragraphs give the generated ones: their titles, the sentences of
// their prose (without commands, blocks or quotes) and their button labels.
struct SampleWords {
    std::vector<std::string> titles;
    std::vector<std::string> sentences;
    std::vector<std::string> labels;

    bool enough() const { return titles.size() > 10 && sentences.size() > 50 && !labels.empty(); }
};

namespace generated {

inline bool isHeader(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t\r");
    return first != std::string_view::npos && line[first] == '[' && line[last] == ']';
}

// The texts between `open` and `close` in `text`, each as written.
inline void collectBetween(const std::string& text, std::string_view open, std::string_view close,
                           std::vector<std::string>& out) {
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        if (end == std::string::npos) {
            return;
        }
        out.push_back(text.substr(at, end - at));
        at = end;
    }
}

// The prose of a paragraph's text: commands, titles and block braces taken out, blanks as one.
inline std::string proseOf(const std::string& text) {
    std::string prose;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (text.compare(i, 3, "<H>") == 0) {
            const std::size_t end = text.find("<J>", i);
            i = end == std::string::npos ? text.size() : end + 2;
            continue;
        }
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0 && c != '{' && c != '}') {
            const bool blank = c == ' ' || c == '\t' || c == '\n';
            if (!blank || (!prose.empty() && prose.back() != ' ')) {
                prose += blank ? ' ' : c;
            }
        }
    }
    return prose;
}

// Sentences of 20 to 140 characters that end with a full stop, a question or an exclamation
// mark, and hold nothing the markup reads.
inline void collectSentences(const std::string& prose, std::vector<std::string>& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < prose.size(); ++i) {
        const char c = prose[i];
        if ((c != '.' && c != '!' && c != '?') || (i + 1 < prose.size() && prose[i + 1] != ' ')) {
            continue;
        }
        std::string sentence = prose.substr(start, i + 1 - start);
        sentence.erase(0, sentence.find_first_not_of(' '));
        start = i + 1;
        if (sentence.size() >= 20 && sentence.size() <= 140 &&
            sentence.find_first_of("\"@%$*#") == std::string::npos) {
            out.push_back(std::move(sentence));
        }
    }
}

}  // namespace generated

inline SampleWords sampleWords(const std::filesystem::path& sampleBook) {
    SampleWords words;
    std::ifstream in(sampleBook);
    std::string line;
    std::string paragraph;
    bool inParagraph = false;
    const auto take = [&] {
        generated::collectBetween(paragraph, "<H>", "<J>", words.titles);
        std::erase_if(words.titles, [](const std::string& title) {
            return title.find_first_of("<>{}\"") != std::string::npos;
        });
        generated::collectBetween(paragraph, "<M \"", "\"", words.labels);
        generated::collectSentences(generated::proseOf(paragraph), words.sentences);
        paragraph.clear();
    };
    while (std::getline(in, line)) {
        if (generated::isHeader(line)) {
            take();
            inParagraph = line.find("[paragraph") != std::string::npos;
        } else if (inParagraph) {
            paragraph += line + "\n";
        }
    }
    take();
    return words;
}

// The book's source with `edition` in the edited paragraph's sentence.
class GeneratedBook {
  public:
    explicit GeneratedBook(const SampleWords& words) : words_(words) {}

    std::string text(int edition) const {
        std::string text = head();
        for (int p = 0; p < kParagraphCount; ++p) {
            text += paragraph(p, edition);
        }
        return text;
    }

    // The source with `edition`, and the pictures and sounds it names, in `folder`.
    bool write(const std::filesystem::path& folder, int edition) const {
        std::filesystem::create_directories(folder / "pictures");
        std::filesystem::create_directories(folder / "sounds");
        bool written = true;
        const int sizes[][2] = {{120, 40}, {320, 200}, {200, 120}, {96, 96}};
        for (int picture = 0; picture < 4; ++picture) {
            written = writeBmp(folder / "pictures" / pictureFile(picture), sizes[picture][0],
                               sizes[picture][1]) &&
                      written;
        }
        written = writeWave(folder / "sounds" / "chime.wav") && written;
        written = writeWave(folder / "sounds" / "splash.wav") && written;
        return writeSource(folder, edition) && written;
    }

    bool writeSource(const std::filesystem::path& folder, int edition) const {
        std::ofstream out(folder / "book.txt", std::ios::binary | std::ios::trunc);
        out << text(edition);
        return static_cast<bool>(out);
    }

  private:
    static std::string pictureFile(int picture) {
        static const char* const files[] = {"logo.bmp", "cover.bmp", "weir.bmp", "key.bmp"};
        return files[picture];
    }

    static std::string head() {
        std::string text =
            "# A generated book of full size for the benchmarks of the author's preview.\n"
            "[book]\ntitle: The Long Night at the Weir\nauthor: The Bench\n"
            "copyright: Copyright 2026 The Bench\nlogo: 0\ncover: 1\n\n"
            "[pictures]\n0  1100  pictures/logo.bmp\n1  1701  pictures/cover.bmp\n"
            "2  1702  pictures/weir.bmp\n3  1703  pictures/key.bmp\n\n"
            "[sounds]\n0  CHIME  sounds/chime.wav\n1  SPLASH  sounds/splash.wav\n\n"
            "[variable 0 character]\nname: Character\n"
            "values: Wren, the apprentice | Wren, keeper of the light\n\n"
            "[variable 1 lamp]\nname: weir lamp\nvalues: lit | dim | dark\n\n"
            "[variable 2 oil]\nname: lamp oil\nkind: number\ncount: 10\n\n"
            "[variable 3 coins]\nname: pennies\nkind: number\ncount: 100\n\n"
            "[variable 4 key]\nname: brass key\ndetail: @scene-20\n"
            "values: in your pocket | lost\n\n"
            "[variable 5 clues]\nname: clues\nkind: number\ncount: 20\n\n"
            "[variable 6 courage]\nname: courage\nkind: number\ncount: 10\n\n"
            "[variable 7 weather]\nname: weather\nvalues: calm | windy | stormy\n\n";
        for (int r = 0; r < 4; ++r) {
            text += "[restart " + std::to_string(r) + "]\nparagraph: @scene-" +
                    std::to_string(1 + 100 * r) + "\nname: the chapter " + std::to_string(r + 1) +
                    "\n\n";
        }
        return text;
    }

    // A paragraph a button may lead to: 1, or one of 8 to 530.
    static int targetOf(int p, int salt) {
        const int target = 8 + (p * 37 + salt * 101 + 11) % (kParagraphCount - 8);
        return target == p ? 1 : target;
    }
    static std::string target(int p, int salt) {
        return "@scene-" + std::to_string(targetOf(p, salt));
    }

    const std::string& sentence(int p, int n) const {
        const std::size_t at = static_cast<std::size_t>(p) * 13u + static_cast<std::size_t>(n) * 7u;
        return words_.sentences[at % words_.sentences.size()];
    }
    std::string label(int p, int n) const {
        return "\"" + words_.labels[(static_cast<std::size_t>(p) * 5u + n) % words_.labels.size()] +
               "\"";
    }

    std::string paragraph(int p, int edition) const {
        std::string text =
            "[paragraph " + std::to_string(p) + " scene-" + std::to_string(p) + "]\n<H>" +
            words_.titles[static_cast<std::size_t>(p) % words_.titles.size()] + "<J> <P> ";
        if (p == 2) {
            for (int r = 0; r < 4; ++r) {
                text += "<u *" + std::to_string(r) + " \"Back to\">{<U>} ";
            }
            return text + "<G>\n\n";
        }
        if (p % 7 == 0) {
            text += "<V " + std::to_string(2 + p % 2) + "> <P> ";
        }
        if (p % 11 == 0) {
            text += "<A " + std::to_string(p % 2) + "> ";
        }
        if (p % 40 == 1 && p > 1) {
            text += "<s *" + std::to_string((p / 100) % 4) + "> ";
        }
        text += sentence(p, 0) + " " + sentence(p, 1) + " <P>\n" + sentence(p, 2) + " <U>\n";
        if (p == kEditedParagraph) {
            text += editionSentence(edition) + " <U>\n";
        }
        text += "<O (X %{key})>{" + sentence(p, 3) + " <U>}<E>{" + sentence(p, 4) + " <U>}\n";
        text +=
            "<r %{oil} -1> The lamp holds<l %{oil}> <a> measures of oil and burns <l %{lamp}>."
            " <P>\n";
        text += sentence(p, 5) + " " + sentence(p, 6) + " <P>\n";
        text += "<O (%{clues} x 3) & !(%{weather} = 2)>{" + sentence(p, 7) + " <U>}\n";
        if (p % 9 == 0) {
            text += "<N %{key}> <r %{clues} 1> ";
        }
        if (p % 13 == 0) {
            text += "What runs but never walks? <S (river) " + target(p, 3) + " (a river) " +
                    target(p, 3) + " " + target(p, 4) + "> <U>\n";
        }
        if (p % 17 == 0) {
            text +=
                "<L \"Try the sluice gate\" (10) " + target(p, 5) + " " + target(p, 6) + "> <U>\n";
        }
        text += "<M " + label(p, 0) + " " + target(p, 0) + "> <U> <M " + label(p, 1) + " " +
                target(p, 1) + "> <U> ";
        if (p % 5 == 0) {
            text += "<g \"Look at the map\" @scene-7> ";
        }
        if (p == 7) {
            text += "<m \"Back to the story\" @scene-1> ";
        }
        return text + "<G>\n\n";
    }

    static bool writeBmp(const std::filesystem::path& file, int width, int height) {
        const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
        const std::uint32_t image = row * static_cast<std::uint32_t>(height);
        std::string bytes = "BM";
        put32(bytes, 54 + image);
        put32(bytes, 0);
        put32(bytes, 54);
        put32(bytes, 40);
        put32(bytes, static_cast<std::uint32_t>(width));
        put32(bytes, static_cast<std::uint32_t>(height));
        put16(bytes, 1);
        put16(bytes, 24);
        put32(bytes, 0);
        put32(bytes, image);
        put32(bytes, 2835);
        put32(bytes, 2835);
        put32(bytes, 0);
        put32(bytes, 0);
        bytes.append(image, '\x60');
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        return static_cast<bool>(out);
    }

    // A WAVE file of 8-bit mono samples at 8 kHz: a tenth of a second of silence.
    static bool writeWave(const std::filesystem::path& file) {
        constexpr std::uint32_t kSamples = 800;
        std::string bytes = "RIFF";
        put32(bytes, 36 + kSamples);
        bytes += "WAVEfmt ";
        put32(bytes, 16);
        put16(bytes, 1);  // PCM
        put16(bytes, 1);  // mono
        put32(bytes, 8000);
        put32(bytes, 8000);
        put16(bytes, 1);
        put16(bytes, 8);
        bytes += "data";
        put32(bytes, kSamples);
        bytes.append(kSamples, '\x80');
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        return static_cast<bool>(out);
    }

    static void put16(std::string& out, std::uint32_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    }
    static void put32(std::string& out, std::uint32_t value) {
        put16(out, value & 0xFFFF);
        put16(out, value >> 16);
    }

    const SampleWords& words_;
};

}  // namespace velmora::bench
