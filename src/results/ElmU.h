#pragma once
// The element list window TElmF ("Lista elementów"): a small stay-on-top tool window listing
// every element with its number, description and value. Its rows are the editor's ListaEl
// (core data kept in step with Uklad.Elementy by the editor); selecting rows here highlights the
// elements on the board.
#include <QAbstractTableModel>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorState.h"

class QLabel;

// Layout of one owner-drawn row: each column's text (Windows-1250 bytes), shortened with "..."
// to fit its column as every owner-drawn list does, and the rectangle it is drawn in; then the
// rectangle of the value's unit.
struct TElmRowLayout {
    struct Part {
        std::string Text;
        QRect Rect;
    };
    std::vector<Part> Columns;
    QRect UnitRect;
};

// Lays out the row whose item rectangle is `row`, with the columns' current widths; `width`
// measures a text in the row's font.
TElmRowLayout LayoutElementRow(const std::vector<std::string>& texts,
                               const std::vector<int>& columnWidths, const QRect& row,
                               const std::function<int32_t(const std::string&)>& width);

// The unit drawn after the value of element `index`: "V" for a voltage source, "A" for a
// current source, "W" (the ohm sign in the Symbol face) for a resistor, nothing otherwise or
// when no such element exists.
QString ElementUnit(const TUklad& u, int32_t index, bool* symbolFace = nullptr);

// The rows of ListaEl as a read-only table of three columns.
class TElmModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TElmModel(TEditor& ed, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The texts of row `row`, columns 0 to 2, Windows-1250 bytes (empty for missing sub-items).
    std::vector<std::string> RowTexts(int row) const;
    // Takes up the editor's row count (the only place where the count the view sees changes).
    void Reset();
    void TextsChanged();

private:
    TEditor& ed_;
    int rows_ = 0;
};

// ListaEl: a report-style list whose rows are drawn by the window (ListaElDrawItem).
class TElmListView : public QTreeView {
    Q_OBJECT
public:
    TElmListView(TEditor& ed, QWidget* parent = nullptr);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    TEditor& ed_;
};

class TElmF : public QWidget {
    Q_OBJECT
public:
    explicit TElmF(TEditor& ed, QWidget* parent = nullptr);

    // Shows ListaEl as the editor now holds it: rows, texts, selection and focused row. The
    // main window calls it after every command that may change the element list.
    void SyncFromEditor();

    TElmListView* ListaEl() const { return listaEl_; }
    TElmModel* Model() const { return model_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ListaElSelectItem();

    TEditor& ed_;
    QLabel* label1_ = nullptr;
    TElmModel* model_ = nullptr;
    TElmListView* listaEl_ = nullptr;
    bool syncing_ = false;
};
