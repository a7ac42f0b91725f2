// A shared library without Qt plug-in metadata: the loader must refuse it.
extern "C" int vandrel_not_a_plugin()
{
    return 42;
}
