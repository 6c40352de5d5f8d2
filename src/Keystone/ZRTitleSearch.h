#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ZRMenuPopup;
class ZRSearchEdit;
struct ZRSecuritySearchResult;

// Drives the title bar's search field: every edit searches the securities
// (this object owns the search, so a newer text cancels the older one), the
// best matches drop down under the field, the arrow keys, Return and Escape
// work the list while it is open, and a chosen security is announced and the
// field emptied. An answer without matches drops down a note instead ("no
// match", or a failed search), so every search the field starts visibly ends.
// An answer for a text the field no longer holds is dropped; without a search
// service the field searches nothing.
class KEYSTONE_EXPORT ZRTitleSearch : public QObject
{
    Q_OBJECT
public:
    // Rows the drop-down shows at most.
    static constexpr int kMaxRows = 6;

    explicit ZRTitleSearch(ZRSearchEdit *edit);

    // The drop-down while it exists (it is made on the first answer with rows).
    ZRMenuPopup *popup() const;
    bool isPopupVisible() const;
    // The symbols of the drop-down's rows, best match first; empty while it is closed.
    QStringList shownSymbols() const;
    // The note the drop-down shows in place of matches; empty while it shows
    // matches or is closed.
    QString shownNote() const;

Q_SIGNALS:
    // Market as the directory keeps it ("hk", "us"), symbol upper case.
    void securityChosen(const QString &market, const QString &symbol);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(const QString &text);
    void showResult(const ZRSecuritySearchResult &result);
    void onNavigationKey(int key);
    void choose(const QVariant &data);
    void closePopup();
    void ensurePopup();

    QPointer<ZRSearchEdit> m_edit;
    QPointer<ZRMenuPopup> m_popup;
    QStringList m_shownSymbols;
    QString m_shownNote;
};
