#include <sys/stat.h>

#include "Bindings.h"

namespace qageocvt::python {

void requireFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return;
  // OSError takes the subclass of errno: FileNotFoundError for ENOENT,
  // PermissionError for EACCES.
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
  throw pybind11::error_already_set();
}

}  // namespace qageocvt::python
