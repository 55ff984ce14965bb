/*
 * Gives a test its own folder through mkdtemp, removes it with the object, and reads or writes
 * whole files as raw bytes.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qageocvt::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qageocvt-test-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (!made) ADD_FAILURE() << "cannot create a temporary folder";
  // On success mkdtemp has replaced the X's inside pattern itself, so pattern names the real
  // folder.
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::string& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

}  // namespace qageocvt::test
