#include "Keystone/ZRTitleSearch.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Search/IZRSecuritySearchService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRLineEdit.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRUIKit/Quote/ZRQuoteBriefBadges.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr int kPopupWidth = 260;
constexpr int kPopupGap = 4;
// The notes of an answer without matches: none found, or the search failed.
constexpr unsigned int kNoMatchTextId = 40007;
constexpr unsigned int kFailedTextId = 40004;
constexpr qint32 kSearchFailedStatus = 2;

} // namespace

ZRTitleSearch::ZRTitleSearch(ZRSearchEdit *edit)
    : QObject(edit)
    , m_edit(edit)
{
    connect(edit, &ZRSearchEdit::textChanged, this, &ZRTitleSearch::search);
    connect(edit, &ZRSearchEdit::navigationKey, this, &ZRTitleSearch::onNavigationKey);
    if (edit->lineEdit())
        edit->lineEdit()->installEventFilter(this);
}

ZRMenuPopup *ZRTitleSearch::popup() const
{
    return m_popup;
}

bool ZRTitleSearch::isPopupVisible() const
{
    return m_popup && m_popup->isVisible();
}

void ZRTitleSearch::search(const QString &text)
{
    const QString keyword = text.trimmed();
    IZRSecuritySearchService *service = IZRSecuritySearchService::instance();
    if (keyword.isEmpty() || !service) {
        if (service)
            service->cancelSearch(this);
        closePopup();
        return;
    }
    // The service keeps one search per owner; the field may have changed again
    // by the time an answer arrives, so the answer is checked against it.
    QPointer<ZRTitleSearch> self(this);
    service->search(keyword, this, [self, keyword](ZRSecuritySearchResult result) {
        if (!self || !self->m_edit || self->m_edit->text().trimmed() != keyword)
            return;
        self->showResult(result);
    });
}

void ZRTitleSearch::showResult(const ZRSecuritySearchResult &result)
{
    const EnZRSecurityLanguage language = zrClientSecurityLanguage();
    QList<ZRMenuPopup::Item> items;
    m_shownSymbols.clear();
    m_shownNote.clear();
    for (const ZRSecurityRecord &record : result.records) {
        if (items.size() == kMaxRows)
            break;
        ZRMenuPopup::Item item;
        // The market's tag tells 00700 腾讯控股 and TME 腾讯音乐 apart.
        item.leading = ZRMenuRow::kIcon;
        item.iconName = marketFlagIconOf(record.market);
        item.text = record.symbol;
        item.hint = zrSecurityDisplayName(record, language);
        item.data = QStringList{record.market, record.symbol};
        items.append(item);
        m_shownSymbols.append(item.text);
    }
    if (items.isEmpty()) {
        // A closed list would look like a search still running.
        m_shownNote = IZRLang::tr(result.status == kSearchFailedStatus ? kFailedTextId : kNoMatchTextId);
        ZRMenuPopup::Item note;
        note.text = m_shownNote;
        note.enabled = false;
        items.append(note);
    }
    ensurePopup();
    m_popup->popupUnder(m_edit, items, ZRMenuPopup::kLeft, kPopupGap);
    // A note is not chosen: Return and the arrows stay with the field.
    m_edit->setResultNavigationEnabled(!m_shownSymbols.isEmpty());
}

void ZRTitleSearch::ensurePopup()
{
    if (m_popup)
        return;
    m_popup = new ZRMenuPopup(m_edit);
    // A list under a field being typed in: it must neither grab the
    // keyboard (as a popup does) nor become the active window (as window
    // systems may make a shown tool window), so it floats like a tooltip.
    m_popup->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
                            | Qt::WindowDoesNotAcceptFocus);
    m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
    m_popup->setFocusPolicy(Qt::NoFocus);
    ZRMenuPopup::ZRMenuPopupStyle style = ZRMenuPopup::ZRMenuPopupStyle::selectCaliber();
    style.fixedWidth = kPopupWidth;
    style.maxWidth = kPopupWidth;
    // Over the page it drops onto, an edge the page's own lines do not have.
    style.borderKey = QStringLiteral("ct-line-h2");
    style.row.preserveIconColors = true;
    m_popup->setPopupStyle(style);
    connect(m_popup, &ZRMenuPopup::itemChosen, this, &ZRTitleSearch::choose);
    connect(m_popup, &ZRMenuPopup::closed, this, [this] {
        if (m_edit)
            m_edit->setResultNavigationEnabled(false);
    });
}

void ZRTitleSearch::onNavigationKey(int key)
{
    if (!isPopupVisible())
        return;
    if (key == Qt::Key_Escape) {
        closePopup();
        return;
    }
    // Up, Down, Return and Enter work the list as if it had the keyboard.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(m_popup, &press);
}

void ZRTitleSearch::choose(const QVariant &data)
{
    const QStringList security = data.toStringList();
    if (security.size() != 2)
        return;
    ZRLOG_INFO(Core, "[host] title search chose {} {}", security.at(0), security.at(1));
    QPointer<ZRTitleSearch> self(this);
    Q_EMIT securityChosen(security.at(0), security.at(1));
    // The chosen security shows on its page; the field is ready for the next search.
    if (self && m_edit)
        m_edit->setText(QString());
}

void ZRTitleSearch::closePopup()
{
    if (m_popup && m_popup->isVisible())
        m_popup->closeAll();
    if (m_edit)
        m_edit->setResultNavigationEnabled(false);
}

QStringList ZRTitleSearch::shownSymbols() const
{
    return isPopupVisible() ? m_shownSymbols : QStringList();
}

QString ZRTitleSearch::shownNote() const
{
    return isPopupVisible() ? m_shownNote : QString();
}

bool ZRTitleSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the field closes the list; a switch of the active window (a
    // click on the list itself on some window systems) does not.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
        closePopup();
    return QObject::eventFilter(watched, event);
}
