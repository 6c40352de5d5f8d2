#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

class ZRButton;
class ZRLabel;
class ZRLineEdit;
class ZRTableView;

// A developer page that stress-tests ZRTableView: 22 quote-like columns, up
// to 200 000 rows generated off the user-interface thread, and timings of
// building, filling and scrolling the table.
class ZRSTDUI_EXPORT ZRTableViewPerfDemo : public QWidget
{
    Q_OBJECT
public:
    explicit ZRTableViewPerfDemo(QWidget *parent = nullptr);
    ~ZRTableViewPerfDemo() override;

    static constexpr int kDefaultRows = 10000;
    static constexpr int kMaxRows = 200000;
    // A trimmed decimal above 0, at most kMaxRows; anything else kDefaultRows.
    static int parseRowCount(const QString &text);

    ZRTableView *table() const;
    QString reportText() const;
    int requestedRows() const;
    double scrollFrameRate() const;

public Q_SLOTS:
    // Clears the table and generates the edit's row count in the background.
    void generate();
    // 201 steps from top to bottom, each repainted at once.
    void runScrollTest();
    void toggleHeaderStyle();

Q_SIGNALS:
    void rowsShown(int generation);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPage();
    void buildColumns();
    void startGeneration(int rows);
    void applyHeaderStyle();
    void updateReport();

    ZRTableView *m_table = nullptr;
    ZRLabel *m_report = nullptr;
    ZRLineEdit *m_rowCountEdit = nullptr;
    ZRButton *m_headerButton = nullptr;
    bool m_started = false;
    bool m_designHeader = false;
    int m_requestedRows = kDefaultRows;
    int m_generationId = 0;
    qint64 m_columnBuildMs = 0;
    qint64 m_generationMs = 0;
    qint64 m_fillMs = 0;
    qint64 m_scrollMs = 0;
    double m_scrollFps = 0;
};

extern "C" ZRSTDUI_EXPORT QWidget *ZRTableViewPerfDemoCreate(QWidget *parent);
