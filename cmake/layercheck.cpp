// Linked from every object of one layer of src/ and the layers below it only
// (src/CMakeLists.txt): when the layer calls into a higher one, the symbol is
// undefined and this program does not link. It is never run.
int main()
{
    return 0;
}
