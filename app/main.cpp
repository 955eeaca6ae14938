#include "build_config.h"
#include "scope_window.h"
#include "serial_board.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    boardlink::SerialBoard board;
    ScopeWindow window(board, QString::fromUtf8(kDataDir));
    window.load();
    window.show();
    return app.exec();
}
