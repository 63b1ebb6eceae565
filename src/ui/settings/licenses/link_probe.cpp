// Linked against the outside libraries the program links, and nothing of its own: ldd of this
// binary names the libraries whose packages the licence table lists.
int main() { return 0; }
