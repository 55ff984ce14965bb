/*
 * Changes a parameter file in memory and writes it back only after the values and any optional
 * parts are set.
 */
#include "datum/Par7Record.h"

namespace qageocvt {

bool savePar7File(const std::string& path, const Par7Values& values, const Par7Record* record,
                  const Par7Centre* centre) {
  auto doc = IniDocument::read(path);
  if (!doc) return false;
  setPar7Values(&*doc, values);
  if (record != nullptr) setPar7Record(&*doc, *record, values);
  if (centre != nullptr) setPar7Centre(&*doc, *centre);
  return doc->writeTo(path);
}

}  // namespace qageocvt
