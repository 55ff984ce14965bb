/*
 * Chooses the interface language from the environment and keeps the matching translators installed
 * while a TranslationScope lives.
 */
#include "ui/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <string>

namespace qageocvt::ui {
namespace {

constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
constexpr std::string_view kChineseLocales[] = {"zh_CN", "zh_SG", "zh_Hans", "zh-Hans"};
constexpr const char* kTranslationFile = ":/qageocvt/i18n/QaGeoCvt64_zh_CN.qm";
constexpr const char* kQtTranslation = "qtbase_zh_CN";

// A translator installed in the application, or null when it cannot be loaded.
std::unique_ptr<QTranslator> installTranslation(const QString& file, const QString& folder) {
  // Qt keeps only a pointer to an installed translator, so the caller must hold the returned
  // object for as long as it is in use.
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator.get()))
    return nullptr;
  return translator;
}

}  // namespace

UiLanguage uiLanguageOf(std::string_view localeName) {
  // "zh_CN:en" becomes "zh_CN"; without a colon, find gives npos and the whole name stays.
  localeName = localeName.substr(0, localeName.find(':'));
  for (std::string_view chinese : kChineseLocales) {
    if (!localeName.starts_with(chinese)) continue;
    // The prefix must end at a separator: "zh_CN.UTF-8" and "zh_Hans_SG" match, "zh_CNx" does not.
    const std::string_view rest = localeName.substr(chinese.size());
    if (rest.empty() || rest.front() == '.' || rest.front() == '@' || rest.front() == '_' ||
        rest.front() == '-')
      return UiLanguage::simplifiedChinese;
  }
  return UiLanguage::english;
}

UiLanguage uiLanguageFromEnvironment() {
  for (const char* name : kLanguageVariables) {
    const char* value = std::getenv(name);
    // The first variable with a value settles it, Chinese or not: LANGUAGE=en with LANG=zh_CN
    // gives English.
    if (value && *value) return uiLanguageOf(value);
  }
  return UiLanguage::english;
}

TranslationScope::TranslationScope(UiLanguage language) {
  if (language != UiLanguage::simplifiedChinese) return;
  // Qt asks the translator installed last first, so the library's own texts take precedence over
  // these.
  m_qtTranslator = installTranslation(QString::fromLatin1(kQtTranslation),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  m_qtLoaded = m_qtTranslator != nullptr;
  m_translator = installTranslation(QString::fromLatin1(kTranslationFile), QString());
  m_loaded = m_translator != nullptr;
}

TranslationScope::~TranslationScope() {
  // Removal runs in the reverse order of installation, while both objects still exist.
  if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
  if (m_qtTranslator) QCoreApplication::removeTranslator(m_qtTranslator.get());
}

}  // namespace qageocvt::ui
