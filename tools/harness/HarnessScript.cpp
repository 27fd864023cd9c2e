/*
 * Turns script text into a list of commands and later plays them on the host. Parsing cuts the
 * text at a separator, drops comments, splits each piece into words and checks them; what passes
 * is appended to the stored list, so several parse calls build one script that plays in call
 * order. A badly formed command is refused before the host is touched. During the run only a
 * failed shot stops the script early.
 */
#include "HarnessScript.hpp"

#include <cstdio>
#include <sstream>

#include "platform/host/HeadlessHost.hpp"

namespace rt {

namespace {

// stod has to consume the whole word: "1.5" passes, while "12px" stops after two characters and
// fails. It throws on text without a number and on values out of range, hence the catch.
bool number(const std::string& word, double& out) {
  if (word.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stod(word, &used);
  } catch (...) {
    return false;
  }
  return used == word.size();
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool parseLine(const std::vector<std::string>& w, ScriptCommand& c, std::string& fault) {
  using Kind = ScriptCommand::Kind;
  const std::string& verb = w[0];
  // Reads two words unchecked, so arity(2) must pass first; the && in the callers keeps that
  // order.
  auto point = [&](std::size_t from) {
    if (!number(w[from], c.x) || !number(w[from + 1], c.y)) {
      fault = "expects two numbers, X and Y";
      return false;
    }
    return true;
  };
  auto arity = [&](std::size_t n) {
    if (w.size() != n + 1) {
      fault = "expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
      return false;
    }
    return true;
  };
  if (verb == "move" || verb == "click") {
    c.kind = verb == "move" ? Kind::Move : Kind::Click;
    return arity(2) && point(1);
  }
  if (verb == "press" || verb == "release") {
    c.kind = verb == "press" ? Kind::Press : Kind::Release;
    if (w.size() == 1) return true;
    c.at = true;
    return arity(2) && point(1);
  }
  if (verb == "wait") {
    // "wait 1.5s" and "wait 1.5 s" both become "1.5s" here.
    std::string amount = w.size() == 3 && w[2] == "s" ? w[1] + "s" : (w.size() == 2 ? w[1] : "");
    if (amount.empty()) {
      fault = "expects frames (wait 10) or seconds (wait 1.5s)";
      return false;
    }
    bool seconds = amount.back() == 's';
    if (seconds) amount.pop_back();
    // Frames must be whole and seconds need not be: "wait 2.5" is refused, "wait 2.5s" is
    // accepted.
    if (!number(amount, c.amount) || c.amount < 0 || (!seconds && c.amount != static_cast<long>(c.amount))) {
      fault = "expects a whole number of frames or a number of seconds";
      return false;
    }
    c.kind = seconds ? Kind::WaitSeconds : Kind::WaitFrames;
    return true;
  }
  if (verb == "shot") {
    c.kind = Kind::Shot;
    if (!arity(1)) return false;
    c.file = w[1];
    return true;
  }
  if (verb == "back" || verb == "deactivate" || verb == "activate") {
    c.kind = verb == "back" ? Kind::Back : verb == "deactivate" ? Kind::Deactivate : Kind::Activate;
    return arity(0);
  }
  fault = "unknown command '" + verb + "'";
  return false;
}

}  // namespace

bool HarnessScript::parse(const std::string& text, const std::string& sourceName, std::string& error,
                          char separator) {
  // Collected aside, so that a fault in the third line does not leave the first two in commands_.
  std::vector<ScriptCommand> parsed;
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line, separator);) {
    // Blank and comment lines count too, so the number matches the one an editor shows; with ';'
    // it is the command's position instead.
    ++lineNumber;
    // The cut reaches the end of the piece, so with ';' as separator a comment ends at the next
    // ';'.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto w = words(line);
    if (w.empty()) continue;
    ScriptCommand c;
    c.origin = sourceName + ":" + std::to_string(lineNumber);
    std::string fault;
    if (!parseLine(w, c, fault)) {
      error = c.origin + ": " + w[0] + ": " + fault;
      return false;
    }
    parsed.push_back(std::move(c));
  }
  commands_.insert(commands_.end(), parsed.begin(), parsed.end());
  return true;
}

bool HarnessScript::run(HeadlessHost& host) const {
  using Kind = ScriptCommand::Kind;
  for (const auto& c : commands_) {
    switch (c.kind) {
      case Kind::Move:
        host.move(c.x, c.y);
        break;
      case Kind::Press:
        if (c.at) host.move(c.x, c.y);
        host.press();
        break;
      case Kind::Release:
        if (c.at) host.move(c.x, c.y);
        host.release();
        break;
      case Kind::Click:
        host.click(c.x, c.y);
        break;
      case Kind::WaitFrames:
        host.frames(static_cast<int>(c.amount));
        break;
      case Kind::WaitSeconds:
        host.runFor(c.amount);
        break;
      case Kind::Shot:
        if (!host.shot(c.file)) {
          std::fprintf(stderr, "frostpop-harness: %s: shot failed\n", c.origin.c_str());
          return false;
        }
        break;
      case Kind::Back:
        host.backKey();
        break;
      case Kind::Deactivate:
        host.deactivate();
        break;
      case Kind::Activate:
        host.activate();
        break;
    }
  }
  return true;
}

}  // namespace rt
