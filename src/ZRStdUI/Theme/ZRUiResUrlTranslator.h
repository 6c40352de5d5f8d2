#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QString>

// Turns a resource file name into what to open: Qt resource URLs in resource
// mode, folders under "skins" in file-system mode (images there look in the
// current skin's folder first). A name holding a path passes unchanged, as
// does every name before the theme manager sets the templates.
class ZRSTDUI_EXPORT ZRUiResUrlTranslator
{
public:
    static ZRUiResUrlTranslator &instance();

    QString colorUrl(const QString &name) const;
    QString imageUrl(const QString &name) const;
    QString qssUrl(const QString &name) const;
    QString fontUrl(const QString &name) const;

    void setColorTemplate(const QString &tpl);
    void setImageTemplate(const QString &tpl);
    void setQssTemplate(const QString &tpl);
    void setFontTemplate(const QString &tpl);

    ZRUiResUrlTranslator(const ZRUiResUrlTranslator &) = delete;
    ZRUiResUrlTranslator &operator=(const ZRUiResUrlTranslator &) = delete;

private:
    ZRUiResUrlTranslator();
    ~ZRUiResUrlTranslator();

    QString m_colorTemplate;
    QString m_imageTemplate;
    QString m_qssTemplate;
    QString m_fontTemplate;
};
