#pragma once
// Saved progress on a fresh directory for the front end's tests: a levels document of `total`
// normal levels of 40 balls each, and Stats opened on it (again after a "restart" with reopen).
#include <memory>
#include <string>

#include "core/LevelsReader.hpp"
#include "core/Stats.hpp"
#include "platform/storage/Storage.hpp"
#include "storage/TempDir.hpp"

class Progress {
 public:
  explicit Progress(unsigned total = 10) {
    std::string text = "<levels>\n";
    for (unsigned i = 1; i <= total; ++i)
      text += "<level name=\"l" + std::to_string(i) +
              "\"><balls><count>40</count></balls><weather><forecast><temperature>0</temperature>"
              "<percent>100</percent></forecast></weather></level>\n";
    levels = LevelsReader::read(text + "</levels>", "frontend-test.xml");
  }
  std::shared_ptr<Stats> open() const {
    return std::make_shared<Stats>(levels, std::make_shared<rt::Storage>(dir.path()));
  }

  TempDir dir;
  std::shared_ptr<Levels> levels;
};
