// Turns a BookSource into the tables of an OwnedBook, checking what the reader relies on.
// Every step reports its problems and keeps going; the caller uses the book only when no
// problem was reported.
#pragma once

#include <filesystem>
#include <string>

#include "tools/compiler/BookSource.h"
#include "tools/compiler/OwnedBook.h"

namespace velmora::compiler {

void buildPictures(const BookSource& source, const std::filesystem::path& folder,
                   const CompileOptions& options, OwnedBook& book, DiagnosticSink& sink);
void buildSounds(const BookSource& source, const std::filesystem::path& folder,
                 const CompileOptions& options, OwnedBook& book, DiagnosticSink& sink);
void buildInfo(const BookSource& source, OwnedBook& book, DiagnosticSink& sink);
void buildVariables(const BookSource& source, OwnedBook& book, DiagnosticSink& sink);
void buildRestarts(const BookSource& source, OwnedBook& book);
// Notes where paragraphs, variables and restart points came from in the source file `file`.
void buildSourceMap(const BookSource& source, std::string file, OwnedBook& book);
// Checks word and paragraph lengths, then pools the words (only when nothing was reported;
// with `bestEffort`, those of every paragraph that passes its checks).
void buildParagraphs(const BookSource& source, OwnedBook& book, DiagnosticSink& sink,
                     bool bestEffort = false);

}  // namespace velmora::compiler
