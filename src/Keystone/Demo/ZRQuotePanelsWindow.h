#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class ZRComboBox;
class ZRQuoteBriefMemoryWatchList;
class ZRQuoteBriefWidget;
class ZRQuoteCardHeader;
class ZRQuoteTickWidget;
class ZRWatchListRow;

// The quote panels demo's window: the code chooser above a column of side
// panels that follow the chosen code, and a column of the small watch-list
// controls. Each side panel is one entry of `Panel`.
class ZRQuotePanelsWindow : public QWidget
{
    Q_OBJECT
public:
    // One side panel: its widget, how it follows a code, and whether it
    // shows what the code's data allow (data came, or the panel hid itself).
    struct Panel
    {
        QWidget *widget = nullptr;
        std::function<void(const QString &code)> follow;
        std::function<bool()> settled;
    };

    explicit ZRQuotePanelsWindow(const QStringList &codes, QWidget *parent = nullptr);
    ~ZRQuotePanelsWindow() override;

    QStringList codes() const { return m_codes; }
    QString currentCode() const { return m_code; }
    void showCode(const QString &code);
    // Every panel settled for the current code.
    bool panelsSettled() const;
    // Makes the service's cached US quote of the code report a session (the
    // platform's own clock decides it otherwise), as a push would.
    void reportUsSession(const QString &code, const QString &status, bool night);
    ZRQuoteTickWidget *tickPanel() const { return m_tickPanel; }
    ZRQuoteBriefWidget *briefCard() const { return m_brief; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeControlsColumn();
    void onQuotePush(const std::string &exdata);
    void refreshHiddenNote();

    QStringList m_codes;
    QString m_code;
    ZRComboBox *m_chooser = nullptr;
    QLabel *m_hiddenNote = nullptr;
    QList<Panel> m_panels;
    ZRQuoteTickWidget *m_tickPanel = nullptr;
    ZRWatchListRow *m_flashingRow = nullptr;
    quint64 m_quoteSubscriber = 0;
    std::unique_ptr<ZRQuoteBriefMemoryWatchList> m_briefList;
    ZRQuoteBriefWidget *m_brief = nullptr; // the brief card, deleted before its watch list
    ZRQuoteCardHeader *m_header = nullptr;
};
