#include "gui/agreement/consensuseditdialog.h"

#include "ui_consensuseditdialog.h"

#include <QScreen>

namespace {

// Room for a story of a few sentences; never more than the screen holds.
constexpr QSize preferredSize(640, 300);

} // namespace

ConsensusEditDialog::ConsensusEditDialog(const QString &response, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ConsensusEditDialog>())
{
    ui->setupUi(this);
    ui->responseEdit->setPlainText(response);
    ui->responseEdit->moveCursor(QTextCursor::End);
    const QSize room = screen()->availableGeometry().size() * 9 / 10;
    resize(preferredSize.expandedTo(minimumSizeHint()).boundedTo(room));
}

ConsensusEditDialog::~ConsensusEditDialog() = default;

QString ConsensusEditDialog::response() const
{
    return ui->responseEdit->storedText();
}
