// The user interface language of the dialogs, and the library's translations.
//
// The language comes from the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that
// is set and not empty (LANGUAGE may list several, the first counts): Simplified
// Chinese for zh_CN, zh_SG and zh_Hans (with any encoding or modifier after them),
// English otherwise. The dialogs' source texts are English; the Chinese texts are
// a translation compiled into the library.
#pragma once

#include <memory>
#include <string_view>

class QTranslator;

namespace qageocvt::ui {

enum class UiLanguage { english, simplifiedChinese };

UiLanguage uiLanguageFromEnvironment();
UiLanguage uiLanguageOf(std::string_view localeName);

// Makes the library's texts current in the running application for its lifetime:
// installs the Chinese translation when the language asks for it, together with
// Qt's own (qtbase, from QLibraryInfo's translations folder: standard buttons, the
// file chooser), and removes both again on the way out.
class TranslationScope {
 public:
  explicit TranslationScope(UiLanguage language);
  TranslationScope(const TranslationScope&) = delete;
  TranslationScope& operator=(const TranslationScope&) = delete;
  ~TranslationScope();

  // False when the Chinese translation was asked for but could not be loaded.
  bool loaded() const { return m_loaded; }
  // The same for Qt's own translation (Debian package qt6-translations-l10n);
  // without it Qt's texts stay English.
  bool qtLoaded() const { return m_qtLoaded; }

 private:
  std::unique_ptr<QTranslator> m_translator;
  std::unique_ptr<QTranslator> m_qtTranslator;
  bool m_loaded = true;
  bool m_qtLoaded = true;
};

}  // namespace qageocvt::ui
