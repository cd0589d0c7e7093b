// svg_preview: renders SVG art through the same SVG rasteriser the game uses (SDL2_image,
// nanosvg inside) onto one contact-sheet PNG, and checks each file against the subset of SVG
// that rasteriser handles well.
//
// Usage: svg_preview OUT.png [--cell PX] [--cols N] FILE.svg...
//
// Every file gets a labelled cell, scaled to fit. Files named <base>_piece<N>.svg whose
// <base>.svg is also listed are treated as the break-apart pieces of that picture and get an
// extra row: the whole picture, the pieces stacked at the same place, the pieces pulled apart,
// and the difference between the first two (amplified), so a seam or a missing shard shows.
//
// Each file is also checked: explicit px width/height with a matching viewBox, no elements or
// attributes the rasteriser ignores (<text>, <filter>, <mask>, <clipPath>, <pattern>, <image>,
// <use>, <style>, class=, external references), and a size under 30 KB. Problems go to stderr
// and make the exit status 2; the sheet is written anyway so the problem can be looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Colours are written as 0xAARRGGBB and passed to SDL_FillRect unmapped. That works because the
// surfaces drawn on here are created as ARGB8888; another pixel format would need SDL_MapRGBA.
constexpr Uint32 kBackground = 0xff161a2a;  // dark navy, close to the play field
constexpr Uint32 kCellColour = 0xff1f2438;
constexpr Uint32 kLabelColour = 0xffc8cde0;
constexpr std::size_t kMaxFileBytes = 30 * 1024;
constexpr int kLabelScale = 2;
// A text line takes 9 font rows, 7 for the glyph and 2 as a gap, so two lines at scale 2 need 36
// pixels. The row height of the sheet counts on this.
constexpr int kLabelHeight = 2 * 9 * kLabelScale;  // two lines of the 5x7 font

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A 5x7 bitmap font for the labels (letters shown as capitals, digits, '_', '.', '-'); SDL_ttf
// is not used so the tool needs nothing but SDL2 and SDL2_image.
const std::map<char, std::array<std::uint8_t, 7>>& Font() {
  static const std::map<char, std::array<std::uint8_t, 7>> font = {
      {'a', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'b', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
      {'c', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'d', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
      {'e', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'f', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
      {'g', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'h', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
      {'i', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'j', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
      {'k', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'l', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
      {'m', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'n', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
      {'o', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'p', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
      {'q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'r', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
      {'s', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'t', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
      {'u', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'v', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
      {'w', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'x', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
      {'y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
      {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
      {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
      {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
      {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
      {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
      {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
      {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
  };
  return font;
}

// Draws at most two lines, wrapping by character count and not at words. With a 256 pixel cell
// maxWidth is 252 and a character takes 12 pixels, so 21 fit on a line and whatever follows the
// 42nd is dropped. A character the font lacks, such as a space, still uses up its column.
void DrawText(SDL_Surface* dst, int x, int y, int maxWidth, const std::string& text) {
  const int advance = 6 * kLabelScale;
  const int perLine = std::max(1, maxWidth / advance);
  for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(2 * perLine); ++i) {
    const int line = static_cast<int>(i) / perLine;
    const int col = static_cast<int>(i) % perLine;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    const auto it = Font().find(c);
    if (it == Font().end()) continue;
    for (int row = 0; row < 7; ++row) {
      for (int bit = 0; bit < 5; ++bit) {
        // A font byte is one glyph row, top row first, with bit 4 as the leftmost of the five
        // columns. Each set bit becomes a square of kLabelScale pixels, and clear bits leave the
        // background as it is.
        if ((it->second[row] >> (4 - bit)) & 1) {
          SDL_Rect px{x + col * advance + bit * kLabelScale, y + line * 9 * kLabelScale + row * kLabelScale,
                      kLabelScale, kLabelScale};
          SDL_FillRect(dst, &px, kLabelColour);
        }
      }
    }
  }
}

std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  // Taken right after opening, so ok only tells whether the file could be opened. An empty file
  // gives ok and an empty text.
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Cuts the directory and the last extension: "art/ship_piece2.svg" becomes "ship_piece2", and
// "a.b.svg" becomes "a.b". The result is both the label and the key for grouping pieces.
std::string Stem(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Checks one file against what the game's rasteriser supports; returns the problems found.
std::vector<std::string> Lint(const std::string& path, const std::string& text) {
  std::vector<std::string> problems;
  if (text.size() > kMaxFileBytes)
    problems.push_back("file is " + std::to_string(text.size()) + " bytes, over the 30 KB budget");
  // Static, so the patterns are compiled once for all files. They search the raw text, so a match
  // inside an XML comment counts too. The [\s>] after a name keeps <text from matching <textPath,
  // and the \s before style keeps font-style= from matching.
  static const std::vector<std::pair<std::regex, std::string>> banned = {
      {std::regex("<text[\\s>]"), "<text> (draw letters as paths)"},
      {std::regex("<filter[\\s>]"), "<filter>"},
      {std::regex("<mask[\\s>]"), "<mask>"},
      {std::regex("<clipPath[\\s>]"), "<clipPath>"},
      {std::regex("<pattern[\\s>]"), "<pattern>"},
      {std::regex("<image[\\s>]"), "<image>"},
      {std::regex("<use[\\s>]"), "<use>"},
      {std::regex("<style[\\s>]"), "<style> block"},
      {std::regex("\\sclass\\s*="), "class attribute"},
      {std::regex("\\sstyle\\s*="), "style attribute (use presentation attributes)"},
      {std::regex("href\\s*="), "external or internal reference (href)"},
  };
  for (const auto& [pattern, what] : banned)
    if (std::regex_search(text, pattern)) problems.push_back("uses " + what);

  std::smatch svgTag;
  if (!std::regex_search(text, svgTag, std::regex("<svg[^>]*>"))) {
    problems.push_back("has no <svg> element");
    return problems;
  }
  // The size checks look only at the opening tag, so the width of a shape further down can't stand
  // in for a missing one. The tag is kept in a named string because the match results below point
  // into it.
  const std::string tag = svgTag.str();
  std::smatch w, h, vb;
  // The leading \s stops stroke-width from being taken for width. Only plain numbers with an
  // optional px match, so width="100%" counts as missing.
  const bool hasW = std::regex_search(tag, w, std::regex("\\swidth=\"([0-9.]+)(px)?\""));
  const bool hasH = std::regex_search(tag, h, std::regex("\\sheight=\"([0-9.]+)(px)?\""));
  const bool hasVb = std::regex_search(
      tag, vb, std::regex("viewBox=\"\\s*([-0-9.]+)[\\s,]+([-0-9.]+)[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)\\s*\""));
  if (!hasW || !hasH) problems.push_back("<svg> lacks an explicit px width or height");
  if (!hasVb) problems.push_back("<svg> lacks a viewBox");
  // The three flags come first because an unmatched group is empty and std::stod would throw on
  // it. Comparing as numbers lets "64" equal "64.0". The viewBox must also start at 0,0.
  if (hasW && hasH && hasVb &&
      (std::stod(w[1]) != std::stod(vb[3]) || std::stod(h[1]) != std::stod(vb[4]) || std::stod(vb[1]) != 0 ||
       std::stod(vb[2]) != 0))
    problems.push_back("viewBox does not match width and height");
  for (auto& p : problems) p = path + ": " + p;
  return problems;
}

// Rasterises an SVG so that it fits in box x box pixels, keeping its aspect ratio.
Surface RenderFit(const std::string& text, int box, int& naturalW, int& naturalH) {
  // The stream reads straight from text without copying it, so text must outlive it. This first
  // load only finds the natural size; the loader leaves the stream open, so it is closed here.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  Surface natural(IMG_LoadSVG_RW(rw));
  SDL_RWclose(rw);
  if (!natural || natural->w <= 0 || natural->h <= 0) return nullptr;
  naturalW = natural->w;
  naturalH = natural->h;
  // The smaller ratio wins, so both sides fit, and small art is enlarged: 100x50 in a box of 248
  // gives a scale of 2.48 and 248x124 pixels. The minimum of 1 below keeps a very thin picture
  // from rounding to a side of 0.
  const double scale = std::min(static_cast<double>(box) / naturalW, static_cast<double>(box) / naturalH);
  const int w = std::max(1, static_cast<int>(std::lround(naturalW * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(naturalH * scale)));
  // The SVG is rasterised again at the target size instead of scaling the first bitmap, which
  // keeps the edges sharp.
  rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  Surface sized(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  if (!sized) return nullptr;
  // PixelAt and the comparison read pixels as 32-bit words with alpha in the top byte, so the
  // format is fixed here.
  Surface out(SDL_ConvertSurfaceFormat(sized.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  // The sized loader may round differently; bring it to exactly w x h.
  if (out && (out->w != w || out->h != h)) {
    Surface exact(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // Without blending, the scaled copy carries the alpha values over unchanged; blending would
    // mix them with the empty target.
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_NONE);
    SDL_BlitScaled(out.get(), nullptr, exact.get(), nullptr);
    out = std::move(exact);
  }
  if (out) SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  return out;
}

Surface NewSurface(int w, int h, Uint32 fill) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, fill);
  return s;
}

// The pitch is in bytes and may include padding, so the row stride is pitch / 4 and not the width.
// The surface must have 32-bit pixels, and x and y are not range checked.
Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Alpha-weighted centre of a picture, relative to its middle, in pixels.
void AlphaCentroid(const SDL_Surface* s, double& cx, double& cy) {
  double sum = 0, sx = 0, sy = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const double a = (PixelAt(s, x, y) >> 24) / 255.0;
      sum += a;
      sx += a * x;
      sy += a * y;
    }
  // A piece that fills the left half of a 100 pixel wide canvas has a mean x of 24.5, so cx is
  // -25.5. A fully transparent picture gives 0 instead of dividing by zero.
  cx = sum > 0 ? sx / sum - s->w / 2.0 : 0;
  cy = sum > 0 ? sy / sum - s->h / 2.0 : 0;
}

struct Item {
  std::string path;
  std::string stem;
  std::string text;
};

// The grid is numbered left to right, then down. Positions and width are worked out from cell and
// cols on each call, so both must be final before the surface is created.
struct Sheet {
  int cell = 256;
  int cols = 6;
  Surface surface;
  int Width() const { return cols * (cell + 8) + 8; }
  SDL_Rect Cell(int index) const {
    const int col = index % cols;
    const int row = index / cols;
    // With the default sizes a column step is 264 pixels and a row step 304, label included. Index
    // 7 is then column 1 of row 1, at 272,312.
    return SDL_Rect{8 + col * (cell + 8), 8 + row * (cell + kLabelHeight + 12), cell, cell};
  }
  void Label(int index, const std::string& text) {
    const SDL_Rect r = Cell(index);
    DrawText(surface.get(), r.x + 2, r.y + cell + 4, cell - 4, text);
  }
  void Put(int index, SDL_Surface* picture, int dx = 0, int dy = 0) {
    SDL_Rect r = Cell(index);
    SDL_Rect dst{r.x + (cell - picture->w) / 2 + dx, r.y + (cell - picture->h) / 2 + dy, picture->w, picture->h};
    SDL_BlitScaled(picture, nullptr, surface.get(), &dst);
  }
};

// Reads and checks all arguments first, then sizes the sheet, draws one cell per file and one row
// per group, and saves. It returns 1 when the arguments or the output fail, and 2 when the sheet
// was written but a file had problems.
int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.png [--cell PX] [--cols N] FILE.svg...\n", argv[0]);
    return 1;
  }
  Sheet sheet;
  const std::string outPath = argv[1];
  std::vector<Item> items;
  bool problems = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--cell" || arg == "--cols") && i + 1 < argc) {
      // std::atoi gives 0 for text that is not a number, so the test below rejects that along with
      // zero and negative values.
      const int value = std::atoi(argv[++i]);
      if (value <= 0) {
        std::fprintf(stderr, "svg_preview: %s needs a positive number, got '%s'\n", arg.c_str(), argv[i]);
        return 1;
      }
      (arg == "--cell" ? sheet.cell : sheet.cols) = value;
      continue;
    }
    bool ok = false;
    Item item{arg, Stem(arg), ReadFile(arg, ok)};
    if (!ok) {
      std::fprintf(stderr, "svg_preview: %s: cannot be read\n", arg.c_str());
      problems = true;
      continue;
    }
    for (const auto& p : Lint(arg, item.text)) {
      std::fprintf(stderr, "svg_preview: %s\n", p.c_str());
      problems = true;
    }
    items.push_back(std::move(item));
  }

  // Break-apart groups: <base>_piece<N> next to a listed <base>.
  std::map<std::string, std::vector<const Item*>> groups;
  // Both maps point into items, so items must not grow or move from here on. If two files share a
  // stem, the later one is found.
  std::map<std::string, const Item*> byStem;
  for (const auto& item : items) byStem[item.stem] = &item;
  const std::regex pieceName("(.*)_piece[0-9]+");
  for (const auto& item : items) {
    std::smatch m;
    // For "ship_piece2" the captured base is "ship". Pieces keep the order of the command line,
    // which is also the order they are stacked in.
    if (std::regex_match(item.stem, m, pieceName) && byStem.count(m[1])) groups[m[1]].push_back(&item);
  }

  // A group row uses four cells, so a smaller --cols is raised to 4 as soon as there is a group.
  const int groupCols = groups.empty() ? sheet.cols : std::max(sheet.cols, 4);
  sheet.cols = groupCols;
  // Rounds up: 13 files in 6 columns give (13 + 5) / 6 = 3 rows.
  const int rowsOfItems = (static_cast<int>(items.size()) + groupCols - 1) / groupCols;
  const int rows = rowsOfItems + static_cast<int>(groups.size());
  sheet.surface = NewSurface(sheet.Width(), 8 + rows * (sheet.cell + kLabelHeight + 12), kBackground);

  for (std::size_t i = 0; i < items.size(); ++i) {
    const int index = static_cast<int>(i);
    SDL_Rect r = sheet.Cell(index);
    SDL_FillRect(sheet.surface.get(), &r, kCellColour);
    int w = 0, h = 0;
    Surface picture = RenderFit(items[i].text, sheet.cell - 8, w, h);
    if (!picture) {
      std::fprintf(stderr, "svg_preview: %s: the rasteriser produced no image (%s)\n", items[i].path.c_str(),
                   IMG_GetError());
      problems = true;
      sheet.Label(index, items[i].stem + " failed");
      continue;
    }
    sheet.Put(index, picture.get());
    sheet.Label(index, items[i].stem + " " + std::to_string(w) + "x" + std::to_string(h));
  }

  int row = rowsOfItems;
  for (const auto& [base, pieces] : groups) {
    const int first = row * groupCols;
    ++row;
    const int box = sheet.cell - 8;
    int w = 0, h = 0;
    Surface whole = RenderFit(byStem[base]->text, box, w, h);
    // The file loop has already reported this failure; the row reserved for the group stays empty.
    if (!whole) continue;
    // Starts fully transparent, so the pieces blend only with each other and a gap between them
    // stays visible.
    Surface stacked = NewSurface(whole->w, whole->h, 0x00000000);
    SDL_SetSurfaceBlendMode(stacked.get(), SDL_BLENDMODE_BLEND);
    std::vector<Surface> rendered;
    bool sameCanvas = true;
    for (const Item* piece : pieces) {
      int pw = 0, ph = 0;
      Surface s = RenderFit(piece->text, box, pw, ph);
      if (!s) continue;
      // The natural sizes are compared because scaling hides a mismatch: 100x100 and 200x200 both
      // end up at 248x248. A piece that differs is reported but still stacked.
      if (pw != w || ph != h) {
        std::fprintf(stderr, "svg_preview: %s: canvas %dx%d differs from %s (%dx%d)\n", piece->path.c_str(), pw, ph,
                     byStem[base]->path.c_str(), w, h);
        problems = true;
        sameCanvas = false;
      }
      SDL_BlitSurface(s.get(), nullptr, stacked.get(), nullptr);
      rendered.push_back(std::move(s));
    }
    for (int c = 0; c < 4; ++c) {
      SDL_Rect r = sheet.Cell(first + c);
      SDL_FillRect(sheet.surface.get(), &r, kCellColour);
    }
    sheet.Put(first, whole.get());
    sheet.Label(first, base + " whole");
    sheet.Put(first + 1, stacked.get());
    sheet.Label(first + 1, std::to_string(pieces.size()) + " pieces stacked");
    for (const auto& s : rendered) {
      double cx = 0, cy = 0;
      AlphaCentroid(s.get(), cx, cy);
      // Only the direction of the offset matters, except that the minimum of 1 avoids a division
      // by zero and leaves centred pieces almost in place. With a box of 248 and a centroid of
      // 30,40 the length is 50, and the piece moves by 10,13 pixels.
      const double len = std::max(1.0, std::hypot(cx, cy));
      sheet.Put(first + 2, s.get(), static_cast<int>(cx / len * box * 0.07), static_cast<int>(cy / len * box * 0.07));
    }
    sheet.Label(first + 2, "pieces apart");

    // Compare both over the cell colour, so partly covered seams count as the eye sees them.
    Surface a = NewSurface(whole->w, whole->h, kCellColour);
    Surface b = NewSurface(whole->w, whole->h, kCellColour);
    SDL_BlitSurface(whole.get(), nullptr, a.get(), nullptr);
    SDL_BlitSurface(stacked.get(), nullptr, b.get(), nullptr);
    Surface diff = NewSurface(whole->w, whole->h, 0xff000000);
    double total = 0;
    int strong = 0;
    for (int y = 0; y < a->h; ++y)
      for (int x = 0; x < a->w; ++x) {
        const Uint32 pa = PixelAt(a.get(), x, y), pb = PixelAt(b.get(), x, y);
        Uint32 out = 0xff000000;
        int worst = 0;
        // Shifts 0, 8 and 16 pick blue, green and red; alpha is left out because both pictures lie
        // on an opaque colour. A difference of 10 shows as 80, and from 32 upwards it shows as
        // 255.
        for (int shift = 0; shift <= 16; shift += 8) {
          const int d = std::abs(static_cast<int>((pa >> shift) & 0xff) - static_cast<int>((pb >> shift) & 0xff));
          worst = std::max(worst, d);
          out |= static_cast<Uint32>(std::min(255, d * 8)) << shift;
        }
        // A pixel counts with its worst channel, not the sum of the three. The mean below is over
        // the whole canvas, so large empty areas lower it.
        total += worst;
        if (worst > 32) ++strong;
        static_cast<Uint32*>(diff->pixels)[y * (diff->pitch / 4) + x] = out;
      }
    sheet.Put(first + 3, diff.get());
    const double mean = total / (a->w * a->h);
    char stats[64];
    std::snprintf(stats, sizeof stats, "diff x8 %.2f %d px", mean, strong);
    sheet.Label(first + 3, stats);
    std::printf("%s: %zu pieces%s, mean difference %.3f, %d pixels differ by more than 32 of 255\n", base.c_str(),
                pieces.size(), sameCanvas ? "" : " (canvas mismatch)", mean, strong);
  }

  if (IMG_SavePNG(sheet.surface.get(), outPath.c_str()) != 0) {
    std::fprintf(stderr, "svg_preview: %s: cannot write PNG (%s)\n", outPath.c_str(), IMG_GetError());
    return 1;
  }
  std::printf("wrote %s (%zu files, %zu break-apart groups)\n", outPath.c_str(), items.size(), groups.size());
  return problems ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // No subsystem is requested, so the tool runs without a display.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "svg_preview: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  // The surfaces are owned inside Run and freed when it returns, before SDL2_image and SDL are
  // shut down.
  const int status = Run(argc, argv);
  IMG_Quit();
  SDL_Quit();
  return status;
}
