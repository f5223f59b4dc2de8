#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace vn {

class ReportDocument;

// The report preview: one page at a time at the chosen zoom, drawn only when it is shown (so a
// report of thousands of pages costs one page of memory), with page navigation ("Page n of m"),
// printing and saving as PDF.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<bool()> print;   // "&Print...": true when printed
        std::function<bool()> savePdf; // "Save as P&DF...": true when saved
    };

    ReportPreviewDialog(ReportDocument& document, Actions actions, QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // 0-based
    int zoomPercent() const { return m_zoom; }
    QString pageText() const;
    const QImage& pageImage() const { return m_image; }
    bool printed() const { return m_printed; }

    void showPage(int page);
    void setZoomPercent(int percent);
    void nextPage() { showPage(m_page + 1); }
    void previousPage() { showPage(m_page - 1); }
    void firstPage() { showPage(0); }
    void lastPage();
    void print();
    void savePdf();

    QComboBox* zoomChoice() const { return m_zoomChoice; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void zoomChosen(int index);

    ReportDocument& m_document;
    Actions m_actions;
    QScrollArea* m_scroll;
    QLabel* m_pageView;
    QLabel* m_pageLabel;
    QComboBox* m_zoomChoice;
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QImage m_image;
    int m_page = 0;
    int m_zoom = 100;
    bool m_printed = false;
};

} // namespace vn
