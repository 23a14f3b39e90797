#include <cstdio>

int main()
{
    std::puts("kepoupdater: the migration is not built yet.");
    return 0;
}
