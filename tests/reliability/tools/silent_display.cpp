// A display that takes connections and never answers them, as a hung X server would.
// Listens on 127.0.0.1, port 6000 + N for the first free N from 100 on, prints the
// display name (127.0.0.1:N) and a line end, and then holds every connection open
// without a word until it is killed. Usage: silent_display
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main() {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  if (server < 0) return 1;
  int n = 100;
  for (;; ++n) {
    if (n == 1000) return 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<unsigned short>(6000 + n));
    if (bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) break;
  }
  if (listen(server, 16) != 0) return 1;
  std::printf("127.0.0.1:%d\n", n);
  std::fflush(stdout);
  std::vector<int> held;
  while (true) {
    const int c = accept(server, nullptr, nullptr);
    if (c >= 0) held.push_back(c);
  }
}
