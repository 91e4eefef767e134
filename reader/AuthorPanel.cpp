/*
 * Builds the author's window and turns what is done in it into signals. The constructor creates
 * the widgets through the make methods, so the show methods can be called as soon as it returns.
 * Data comes in through the show methods and leaves as signals carrying a variable's number, a
 * finding's location or typed text. The variables table is both filled by code and edited by hand,
 * so filling_ tells the two apart, and a refill is skipped while a cell editor has the focus.
 */
#include "reader/AuthorPanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace velmora {

namespace {

// Qt::UserRole is the first role Qt leaves to applications, so a finding's location can travel
// with its row without being displayed.
enum FindingRole { FileRole = Qt::UserRole, LineRole, ColumnRole };
enum VariableColumn { NumberColumn, NameColumn, FlagColumn, ValueColumn, ColumnCount };

// "book.txt:12:5: error: ... [rule]": the file by its name alone, as the author knows it.
QString findingRow(Finding finding) {
    // The finding is a copy, so cutting the path here leaves the caller's full path for
    // showFindings() to store under FileRole.
    finding.file = QFileInfo(QString::fromStdString(finding.file)).fileName().toStdString();
    return QString::fromStdString(finding.toString());
}

QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

// Qt::Window makes the panel a window of its own even when it has a parent. Stretch factors 2 and
// 3 share the spare height between findings and variables; the navigation part, with none, stays
// near the height it asks for.
AuthorPanel::AuthorPanel(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Author panel");
    setAccessibleName("Author panel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeNavigationPart());
    layout->addWidget(makeFindingsPart(), 2);
    layout->addWidget(makeVariablesPart(), 3);
    resize(560, 640);
}

QWidget* AuthorPanel::makeNavigationPart() {
    auto* part = new QWidget(this);
    auto* form = new QFormLayout(part);
    form->setContentsMargins(0, 0, 0, 0);
    paragraph_ = new QLabel(part);
    paragraph_->setAccessibleName("Paragraph on screen");
    paragraph_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    form->addRow("Paragraph on screen:", paragraph_);
    auto* goLabel = new QLabel("Go to &paragraph:", part);
    form->addRow(goLabel, makeGoToRow(part));
    // The buddy lets the label's mnemonic move the focus to the box. It is set after makeGoToRow()
    // because that call creates goTo_.
    goLabel->setBuddy(goTo_);
    form->addRow(makeReloadRow(part));
    problem_ = new QLabel(part);
    problem_->setAccessibleName("Problem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #a00000");
    problem_->hide();
    form->addRow(problem_);
    return part;
}

QLayout* AuthorPanel::makeGoToRow(QWidget* part) {
    auto* row = new QHBoxLayout;
    goTo_ = new QLineEdit(part);
    goTo_->setAccessibleName("Go to paragraph");
    goTo_->setPlaceholderText("number or name");
    goButton_ = new QPushButton("&Go", part);
    goButton_->setAccessibleName("Go to this paragraph");
    goButton_->setAutoDefault(false);
    row->addWidget(goTo_);
    row->addWidget(goButton_);
    // Enter in the box and the button share one handler, so both send the same trimmed text;
    // whether it names a paragraph is left to the receiver.
    const auto go = [this] { emit goToRequested(goTo_->text().trimmed()); };
    connect(goTo_, &QLineEdit::returnPressed, this, go);
    connect(goButton_, &QPushButton::clicked, this, go);
    return row;
}

QLayout* AuthorPanel::makeReloadRow(QWidget* part) {
    auto* row = new QHBoxLayout;
    reload_ = new QPushButton("&Reload now", part);
    reload_->setAccessibleName("Reload now");
    reload_->setAutoDefault(false);
    status_ = new QLabel(part);
    status_->setAccessibleName("Last compiled");
    status_->setWordWrap(true);
    row->addWidget(reload_);
    row->addWidget(status_, 1);
    connect(reload_, &QPushButton::clicked, this, &AuthorPanel::reloadRequested);
    return row;
}

QWidget* AuthorPanel::makeFindingsPart() {
    auto* box = new QGroupBox("&Findings", this);
    auto* layout = new QVBoxLayout(box);
    findings_ = new QListWidget(box);
    findings_->setAccessibleName("Findings");
    findings_->setAccessibleDescription(
        "The checker's findings for the source. Enter opens the editor at the line.");
    findings_->setWordWrap(true);
    layout->addWidget(findings_);
    // The location comes from the row's roles, not from its text, which has lost the folder.
    connect(findings_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit findingActivated(item->data(FileRole).toString(), item->data(LineRole).toInt(),
                              item->data(ColumnRole).toInt());
    });
    notes_ = new QListWidget(box);
    notes_->setAccessibleName("What the last reload could not keep");
    notes_->setWordWrap(true);
    notes_->setMaximumHeight(90);
    notes_->hide();
    layout->addWidget(notes_);
    return box;
}

QWidget* AuthorPanel::makeVariablesPart() {
    auto* box = new QGroupBox("&Variables", this);
    auto* layout = new QVBoxLayout(box);
    variables_ = new QTableWidget(0, ColumnCount, box);
    variables_->setAccessibleName("Story variables");
    variables_->setAccessibleDescription(
        "Edit a value as a number or a list entry's text; the page is built again.");
    variables_->setHorizontalHeaderLabels({"Number", "Name", "Flag", "Value"});
    variables_->verticalHeader()->hide();
    variables_->horizontalHeader()->setStretchLastSection(true);
    variables_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    variables_->setTabKeyNavigation(false);  // Tab leaves the table, arrows move inside it
    layout->addWidget(variables_);
    connect(variables_, &QTableWidget::itemChanged, this, &AuthorPanel::onCellChanged);
    return box;
}

void AuthorPanel::showFindings(const std::vector<Finding>& findings) {
    findings_->clear();
    for (const Finding& finding : findings) {
        // An item constructed with the list as its parent is appended to it and owned by it, so
        // the next clear() deletes it.
        auto* item = new QListWidgetItem(findingRow(finding), findings_);
        item->setData(FileRole, QString::fromStdString(finding.file));
        item->setData(LineRole, finding.line);
        item->setData(ColumnRole, finding.column);
    }
    if (findings.empty()) {
        new QListWidgetItem("No errors or warnings.", findings_);
        findings_->item(0)->setFlags(Qt::ItemIsEnabled);
    }
}

void AuthorPanel::showNotes(const std::vector<std::string>& notes) {
    notes_->clear();
    for (const std::string& note : notes) {
        new QListWidgetItem(QString::fromStdString(note), notes_);
    }
    notes_->setVisible(!notes.empty());
}

void AuthorPanel::showVariables(const std::vector<VariableRow>& rows) {
    // An open cell editor is a child widget of the table, so focus on a descendant means typing is
    // under way. Focus on the table itself does not hold back a refill.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != variables_ && variables_->isAncestorOf(focus)) {
        return;  // the author is typing a value into the table's editor: the table waits
    }
    filling_ = true;
    // Rows past the new count lose their items; the others keep theirs for fillRow() to compare
    // against.
    variables_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        fillRow(row, rows[static_cast<std::size_t>(row)]);
    }
    filling_ = false;
}

void AuthorPanel::fillRow(int row, const VariableRow& variable) {
    // Replaces a cell only where it differs from what should be shown. If the author typed "abc"
    // and the variable still holds 7, the texts differ and the cell goes back to 7. setItem()
    // takes over the new item and deletes the old one; an item that is not handed over has to be
    // deleted here.
    const auto set = [this, row](int column, QTableWidgetItem* item) {
        QTableWidgetItem* old = variables_->item(row, column);
        // Flags are compared too because an item without a check box also reports Qt::Unchecked: a
        // number's blank cell and a clear flag would otherwise look equal.
        if (old == nullptr || old->text() != item->text() ||
            old->checkState() != item->checkState() || old->flags() != item->flags()) {
            variables_->setItem(row, column, item);
        } else {
            delete item;
        }
    };
    set(NumberColumn, readOnlyItem(QString::number(variable.number)));
    set(NameColumn, readOnlyItem(QString::fromStdString(variable.name)));
    if (variable.isNumber) {
        set(FlagColumn, readOnlyItem({}));  // a number's flag byte is part of the number
    } else {
        auto* flag = new QTableWidgetItem;
        flag->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        flag->setCheckState(variable.flag ? Qt::Checked : Qt::Unchecked);
        flag->setData(Qt::AccessibleTextRole, variable.flag ? "flag set" : "flag clear");
        set(FlagColumn, flag);
    }
    auto* value = new QTableWidgetItem(QString::fromStdString(variable.value));
    value->setData(Qt::UserRole, variable.number);
    set(ValueColumn, value);
    if (QTableWidgetItem* number = variables_->item(row, NumberColumn)) {
        number->setData(Qt::UserRole, variable.number);
    }
}

// Turns a change made by hand into valueEdited or flagEdited. The variable is taken from the text
// in the Number column, so a row's position need not match its variable's number. Changes in the
// other columns send nothing.
void AuthorPanel::onCellChanged(QTableWidgetItem* item) {
    if (filling_) {
        return;
    }
    const QTableWidgetItem* number = variables_->item(item->row(), NumberColumn);
    if (number == nullptr) {
        return;
    }
    const int variable = number->text().toInt();
    if (item->column() == ValueColumn) {
        emit valueEdited(variable, item->text().trimmed());
    } else if (item->column() == FlagColumn) {
        emit flagEdited(variable, item->checkState() == Qt::Checked);
    }
}

void AuthorPanel::showParagraph(const QString& paragraph) {
    paragraph_->setText(paragraph.isEmpty() ? "(one of the reader's own pages)" : paragraph);
}

void AuthorPanel::showStatus(const QString& status) {
    status_->setText(status);
}

void AuthorPanel::showProblem(const QString& problem) {
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
}

}  // namespace velmora
