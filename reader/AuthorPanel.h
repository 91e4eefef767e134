// The author panel of the preview: a window beside the reader that lists the checker's
// findings for the current source, what a reload could not keep, the story variables with
// their values (editable), the paragraph on screen with "go to paragraph", and "reload now"
// with when the book was last compiled. It only shows and asks: AuthorPreview does the work.
// Every control has an accessible name, and Tab reaches each of them.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "tools/checker/Finding.h"
#include "tools/preview/PreviewSession.h"

class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace velmora {

class AuthorPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit AuthorPanel(QWidget* parent = nullptr);

    void showFindings(const std::vector<Finding>& findings);
    void showNotes(const std::vector<std::string>& notes);
    // Keeps the cell being edited as it is.
    void showVariables(const std::vector<VariableRow>& rows);
    void showParagraph(const QString& paragraph);
    void showStatus(const QString& status);
    // What went wrong with the last edit or jump, or "" to clear it.
    void showProblem(const QString& problem);

    // The widgets, for tests that drive the panel as a person would.
    QListWidget& findings() { return *findings_; }
    QListWidget& notes() { return *notes_; }
    QTableWidget& variables() { return *variables_; }
    QLineEdit& goToBox() { return *goTo_; }
    QPushButton& reloadButton() { return *reload_; }
    QLabel& paragraphLabel() { return *paragraph_; }
    QLabel& statusLabel() { return *status_; }
    QLabel& problemLabel() { return *problem_; }

  signals:
    void reloadRequested();
    // The location of the finding in that row: its file, line and column.
    void findingActivated(const QString& file, int line, int column);
    void valueEdited(int variable, const QString& value);
    void flagEdited(int variable, bool flag);
    void goToRequested(const QString& paragraph);

  private:
    QWidget* makeFindingsPart();
    QWidget* makeVariablesPart();
    QWidget* makeNavigationPart();
    QLayout* makeGoToRow(QWidget* part);
    QLayout* makeReloadRow(QWidget* part);
    void onCellChanged(QTableWidgetItem* item);
    void fillRow(int row, const VariableRow& variable);

    QLabel* paragraph_;
    QLineEdit* goTo_;
    QPushButton* goButton_;
    QPushButton* reload_;
    QLabel* status_;
    QLabel* problem_;
    QListWidget* findings_;
    QListWidget* notes_;
    QTableWidget* variables_;
    bool filling_ = false;  // cell changes made by showVariables are not edits
};

}  // namespace velmora
