// A shared object without version texts or icons.
extern "C" __attribute__((visibility("default"))) int Bare() {
    return 1;
}
