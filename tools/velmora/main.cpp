#include <cstdio>

int main() {
    std::puts("velmora: the author tool is not written yet");
    return 2;
}
