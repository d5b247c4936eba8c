// Linked with the whole of one layer and only the layers below it, so that a
// call from that layer into a higher one fails the build. It is never run.
int main() { return 0; }
