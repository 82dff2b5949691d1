// Carrier of the test units' precompiled header; never run.
int main()
{
    return 0;
}
