#include "ui/UiLanguage.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdlib>
#include <string>

namespace qageocvt::ui {
namespace {

constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
constexpr std::string_view kChineseLocales[] = {"zh_CN", "zh_SG", "zh_Hans", "zh-Hans"};
constexpr const char* kTranslationFile = ":/qageocvt/i18n/QaGeoCvt64_zh_CN.qm";

}  // namespace

UiLanguage uiLanguageOf(std::string_view localeName) {
  localeName = localeName.substr(0, localeName.find(':'));
  for (std::string_view chinese : kChineseLocales) {
    if (!localeName.starts_with(chinese)) continue;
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
    if (value && *value) return uiLanguageOf(value);
  }
  return UiLanguage::english;
}

TranslationScope::TranslationScope(UiLanguage language) {
  if (language != UiLanguage::simplifiedChinese) return;
  m_translator = std::make_unique<QTranslator>();
  m_loaded = m_translator->load(QString::fromLatin1(kTranslationFile)) &&
             QCoreApplication::installTranslator(m_translator.get());
  if (!m_loaded) m_translator.reset();
}

TranslationScope::~TranslationScope() {
  if (m_translator) QCoreApplication::removeTranslator(m_translator.get());
}

}  // namespace qageocvt::ui
