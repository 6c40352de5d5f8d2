#pragma once

#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>

// Interface languages. The name ("zhCn", "zhTc", "en") is the pack's folder
// and the language tag; only the first two are selectable.
enum EnZRLanguage {
    kZRLangZhCn = 0,
    kZRLangZhTc = 1,
    kZRLangEn = 2,
};
// "zhCn", "zhTc" or "en".
ZRBASEBIZ_EXPORT const char *zrLanguageName(EnZRLanguage language);

// User-interface texts by numeric id, from "<folder>/<name>/lang.ini": the
// packs shipped with the program, which every user of the machine reads and
// none writes, under the packs the updater downloaded for this user into the
// data home (ZRLangUpdater::userLangDir), whose texts are read first when
// they are what their download wrote (ZRLangPackStore). A shipped pack that is
// missing or cannot be read is logged once. tr, hasTexts and currentLanguage may be called from any thread
// while another thread switches; switchLanguage and init belong to the main
// thread.
class ZRBASEBIZ_EXPORT IZRLang
{
public:
    IZRLang() = delete;

    // Sets the folder of the shipped packs (empty: "Languages" beside the
    // program), restores the saved language (settings "lang"/"current_language")
    // and switches to it, then starts a pack update check. Always true.
    static bool init(const std::string &folder);
    // Drops the current table; the language stays.
    static void unInit();

    // The id's text in the current language, else in simplified Chinese, else empty.
    static QString tr(unsigned int id);
    // The same for a given language.
    static QString tr(unsigned int id, EnZRLanguage language);

    // Makes the language current, stores it, tags the identity headers with it
    // and sends message 4. False when its "lang.ini" could not be opened (the
    // switch happens regardless).
    static bool switchLanguage(EnZRLanguage language);
    static EnZRLanguage currentLanguage();
    // Whether any text is loaded for the current language or its fallback:
    // false when no pack could be read, and every tr is empty.
    static bool hasTexts();

    static QList<EnZRLanguage> selectableLanguages();
    // The value when selectable, else traditional Chinese.
    static EnZRLanguage resolveSelectableLanguage(int value);

    // Starts a check of the language packs (ZRLangUpdater); the completion may be empty.
    static void checkUpdate(std::function<void(bool)> completion);

    // Showing ids instead of texts is for beta builds; this build refuses it.
    static bool idDisplayEnabled();
    static bool setIdDisplayEnabled(bool enabled);
};
