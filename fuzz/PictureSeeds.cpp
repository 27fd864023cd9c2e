// Writes the seed corpus of frostpop-fuzz-picture into the folder given: PNG, JPEG and GIF files
// made by the tests' picture builders, small and broken ones among them.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "net/TestPictures.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: frostpop-fuzz-picture-seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  // Missing parent folders are made too, and a folder that already exists is no error; other
  // failures throw.
  std::filesystem::create_directories(folder);
  // Four colours, so the GIF seeds' pixel indices run from 0 to 3.
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // Each pair is a file name and the file's bytes. Names have to differ, or a later seed would
  // overwrite an earlier one.
  std::vector<std::pair<std::string, std::string>> seeds = {
      {"small.png", test::encodePng(test::filled(5, 4, 0x3366CC))},
      {"wide.png", test::encodePng(test::filled(64, 3, 0x102030))},
      {"lying-background.png", test::lyingBackgroundPng()},
      {"huge-header.png", test::hugePngHeader()},
      {"small.jpg", test::jpeg(16, 8, 0x3366CC)},
      {"odd.jpg", test::jpeg(17, 9, 0xC08040)},
      {"declaring-4096.jpg", test::jpegDeclaring(4096, 4096)},
      {"small.gif", test::gif(3, 2, palette, {0, 1, 2, 3, 2, 1})},
      {"square.gif", test::gif(8, 8, palette, std::vector<int>(64, 1))},
      {"interlaced.gif", test::gif(1, 5, palette, {0, 1, 2, 3, 0}, true)},
      {"transparent.gif", test::gif(2, 1, palette, {0, 1}, false, 1)},
      {"undefined-code.gif", test::gifWithAnUndefinedCode()},
      {"declaring-4096.gif", test::gif(4096, 4096, palette, {0})},
  };
  for (const auto& [name, bytes] : seeds) {
    // Binary mode keeps line-feed bytes inside the pictures from being translated on platforms
    // that do so. A file left from an earlier run is replaced.
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This also catches a file that could not be opened, since writing to such a stream leaves it
    // failed. Seeds written before the failure stay in the folder.
    if (!out) {
      std::fprintf(stderr, "frostpop-fuzz-picture-seeds: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  return 0;
}
