/*
 * Turns drawing calls into a list of records and computes text sizes from fixed character widths,
 * so results do not depend on installed fonts or a screen. The surfaces hold no drawing state
 * beyond a font and a command id; they reach back to the owning HeadlessDrawing for measuring, for
 * the recording switch and for the shared list. Each surface is one object that is reset and
 * handed out again, so a caller must finish with it before the same kind is requested anew. A
 * bitmap has to be registered with addBitmap before loadBitmap gives a handle for it.
 */
#include "platform/headless/HeadlessDrawing.h"

#include <algorithm>

namespace velmora {

namespace {

// Room reserved up front so that a warmed-up run never grows these tables.
constexpr std::size_t kReservedFonts = 32;
constexpr std::size_t kReservedBitmaps = 256;
constexpr int kCellPadding = 4;  // measured text height = character height + this

}  // namespace

// --- surfaces ---------------------------------------------------------------------------------

HeadlessDrawing::RecordingSurface::RecordingSurface(HeadlessDrawing& drawing, bool records)
    : drawing_(drawing), records_(records) {}

// Puts the default font back, so a font selected by the previous user does not affect the next
// one's measurements.
void HeadlessDrawing::RecordingSurface::reset(int commandId) {
    commandId_ = commandId;
    font_ = kDefaultFont;
}

FontHandle HeadlessDrawing::RecordingSurface::selectFont(FontHandle font) {
    FontHandle previous = font_;
    font_ = font;
    return previous;
}

// Only the length counts; the characters themselves do not change the width.
Size HeadlessDrawing::RecordingSurface::measureText(const char*, int length) {
    return drawing_.measure(font_, length);
}

// Both the surface's own setting and the drawing's recording switch must be on.
bool HeadlessDrawing::RecordingSurface::records() const {
    return records_ && drawing_.recording_;
}

// Tags each record with the surface's command id, which is the item's id on an item surface and 0
// on the paint surface.
DrawRecord& HeadlessDrawing::RecordingSurface::newRecord(DrawRecord::Kind kind) {
    DrawRecord& record = drawing_.drawn_.emplace_back();
    record.kind = kind;
    record.commandId = commandId_;
    return record;
}

void HeadlessDrawing::RecordingSurface::drawText(const char* text, int length, Rect rect,
                                                 unsigned flags) {
    if (!records()) {
        return;
    }
    DrawRecord& record = newRecord(DrawRecord::Kind::Text);
    record.rect = rect;
    // A null text or a length of 0 or less still leaves a record, with empty text.
    if (text != nullptr && length > 0) {
        record.text.assign(text, static_cast<std::size_t>(length));
    }
    record.font = font_;
    // Boldness is looked up now because the font may be destroyed before the record is read.
    record.bold = drawing_.fontIsBold(font_);
    record.flags = flags;
}

void HeadlessDrawing::RecordingSurface::invertRect(Rect rect) {
    if (records()) {
        newRecord(DrawRecord::Kind::Invert).rect = rect;
    }
}

void HeadlessDrawing::RecordingSurface::drawBitmap(BitmapHandle bitmap, int x, int y, int width,
                                                   int height) {
    if (!records()) {
        return;
    }
    DrawRecord& record = newRecord(DrawRecord::Kind::Bitmap);
    // Position and size become edges: x = 10 with width 30 gives left 10 and right 40.
    record.rect = Rect{x, y, x + width, y + height};
    // Stores the resource id instead of the handle, which may be released later and then mean
    // nothing to a reader of the record.
    record.bitmapResource = drawing_.bitmapResource(bitmap);
}

// --- set-up and reading back --------------------------------------------------------------------

HeadlessDrawing::HeadlessDrawing() : bitmaps_(kReservedBitmaps), fonts_(kReservedFonts) {}

// Registering a known id again replaces its size. Handles already loaded from it report the new
// size too, since bitmapSize looks it up by resource id.
void HeadlessDrawing::addBitmap(int resourceId, int width, int height) {
    for (RegisteredBitmap& known : registeredBitmaps_) {
        if (known.resourceId == resourceId) {
            known.size = Size{width, height};
            return;
        }
    }
    registeredBitmaps_.push_back(RegisteredBitmap{resourceId, Size{width, height}});
}

Surface& HeadlessDrawing::itemSurface(int commandId) {
    itemSurface_.reset(commandId);
    return itemSurface_;
}

// --- fonts
// ----------------------------------------------------------------------------------------

FontHandle HeadlessDrawing::createFont(int pixelHeight, int weight) {
    return fonts_.add(FontEntry{pixelHeight, weight}, slotReuse());
}

void HeadlessDrawing::destroyFont(FontHandle font) {
    fonts_.remove(font);
}

// A font that is not (or no longer) there measures as the default font.
Size HeadlessDrawing::measure(FontHandle font, int length) const {
    const FontEntry* entry = fonts_.find(font);
    int charWidth = kDefaultAverageCharWidth;
    int height = kDefaultFontHeight;
    if (entry != nullptr) {
        // There are just two widths: a weight equal to kBoldWeight already counts as bold, and
        // anything below it is light.
        charWidth = entry->weight >= kBoldWeight ? kBoldCharWidth : kLightCharWidth;
        height = entry->height;
    }
    // A font of height 20 measures 24 high at any length. A negative length counts as 0
    // characters, so the width is 0 but the height stays.
    return Size{std::max(length, 0) * charWidth, height + kCellPadding};
}

// A font that is not in the table counts as not bold.
bool HeadlessDrawing::fontIsBold(FontHandle font) const {
    const FontEntry* entry = fonts_.find(font);
    return entry != nullptr && entry->weight >= kBoldWeight;
}

// The height here is without the cell padding, so text measured in the default font comes out 4
// higher than this value.
FontMetrics HeadlessDrawing::defaultFontMetrics() {
    return FontMetrics{kDefaultFontHeight, kDefaultAverageCharWidth};
}

int HeadlessDrawing::verticalDpi() {
    return dpi_;
}

// --- surfaces of the window
// -----------------------------------------------------------------------

Surface& HeadlessDrawing::beginPaint() {
    ++paintCount_;
    // Remembers where this paint's records start: with 12 records already in the list, its first
    // one gets index 12.
    lastPaintBegin_ = drawn_.size();
    paintSurface_.reset(0);
    return paintSurface_;
}

// Nothing is left to do, as the records went into the list during the drawing calls.
void HeadlessDrawing::endPaint() {}

Surface& HeadlessDrawing::measuringSurface() {
    // The font is reset on each request, so callers have to select theirs again before measuring.
    measuringSurface_.reset(0);
    return measuringSurface_;
}

// --- bitmaps
// --------------------------------------------------------------------------------------

const HeadlessDrawing::RegisteredBitmap* HeadlessDrawing::registeredBitmap(int resourceId) const {
    for (const RegisteredBitmap& known : registeredBitmaps_) {
        if (known.resourceId == resourceId) {
            return &known;
        }
    }
    return nullptr;
}

// Gives 0 for a handle that is not loaded.
int HeadlessDrawing::bitmapResource(BitmapHandle bitmap) const {
    const int* resourceId = bitmaps_.find(bitmap);
    return resourceId != nullptr ? *resourceId : 0;
}

BitmapHandle HeadlessDrawing::loadBitmap(int resourceId) {
    // An unregistered resource fails like a missing one, with handle 0 and no table entry.
    if (registeredBitmap(resourceId) == nullptr) {
        return 0;
    }
    return bitmaps_.add(resourceId, slotReuse());
}

// Goes from handle to resource id to registered size; if either step finds nothing, the size is 0
// by 0.
Size HeadlessDrawing::bitmapSize(BitmapHandle bitmap) {
    const int* resourceId = bitmaps_.find(bitmap);
    const RegisteredBitmap* known = resourceId != nullptr ? registeredBitmap(*resourceId) : nullptr;
    return known != nullptr ? known->size : Size{};
}

void HeadlessDrawing::releaseBitmap(BitmapHandle bitmap) {
    // Only the handle goes; the resource stays registered and can be loaded again.
    bitmaps_.remove(bitmap);
}

}  // namespace velmora
