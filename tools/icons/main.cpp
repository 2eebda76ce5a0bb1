// Writes the game's icon for a desktop's icon theme, drawn from the game's own
// shapes (scene/build/GameIconBuilder): PNG files at the usual sizes and a scalable SVG,
// laid out as hicolor/SIZExSIZE/apps/NAME.png and hicolor/scalable/apps/NAME.svg.
//
//   quolix_icons OUT_DIR [NAME]     (NAME defaults to com.pelno.quolix)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Screenshot.h"
#include "engine/render/SvgWriter.h"
#include "engine/scene/Scene.h"
#include "scene/build/GameIconBuilder.h"

namespace {

// The sizes the freedesktop icon theme specification lists for applications.
constexpr int cSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
constexpr engine::Color cTransparent{0, 0, 0, 0};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR [NAME]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = std::filesystem::path(argv[1]) / "hicolor";
  const std::string name = argc == 3 ? argv[2] : "com.pelno.quolix";
  engine::Scene icon;
  scene::BuildGameIcon(icon);
  for (const int size : cSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::create_directories(out / folder / "apps");  // pictures make no folders
    if (!engine::SaveScreenshot(icon, size, size, out / folder / "apps" / (name + ".png"),
                                cTransparent))
      return 1;
  }
  const int canvas = static_cast<int>(scene::cIconCanvasSize);
  const auto svg = engine::SvgWriter::FromScene(icon, canvas, canvas);
  if (!svg) {
    std::fprintf(stderr, "quolix_icons: the icon has a part SVG cannot show\n");
    return 1;
  }
  std::filesystem::create_directories(out / "scalable" / "apps");
  std::ofstream file(out / "scalable" / "apps" / (name + ".svg"), std::ios::binary);
  file << *svg;
  return file.good() ? 0 : 1;
}
