// numora: the calculator window.

#include "shell/startup.h"

int main(int argc, char** argv) {
    return NumoraMain(argc, argv);
}
