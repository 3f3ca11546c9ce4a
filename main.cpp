// Program entry of zeitgleichung.
int main() { return 0; }
