// The program. Start-up proper arrives with the application core; for now it starts and exits.
int main(int, char**) { return 0; }
