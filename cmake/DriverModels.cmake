# The gauge models, one driver each: "<folder>:<plug-in target>". The folder
# under drivers/ builds the static library vandrel_<folder> (the model's
# classes, which tests and fuzzers link) and the plug-in named here, which
# lands in components/<folder> beside the programs and in the package.
# Everything that builds, loads, tests or installs the drivers reads these
# lists; a new model is one line here and its folder.
set(VANDREL_DRIVER_MODELS
    tuvok1:tuvok1_version_1
    tuvok2:TuvoK2_version_6_0
)

set(VANDREL_DRIVER_FOLDERS "")
set(VANDREL_DRIVER_PLUGINS "")
set(VANDREL_DRIVER_LIBRARIES "")
foreach(model ${VANDREL_DRIVER_MODELS})
    string(REPLACE ":" ";" parts ${model})
    list(GET parts 0 folder)
    list(GET parts 1 plugin)
    list(APPEND VANDREL_DRIVER_FOLDERS ${folder})
    list(APPEND VANDREL_DRIVER_PLUGINS ${plugin})
    list(APPEND VANDREL_DRIVER_LIBRARIES vandrel_${folder})
    set(VANDREL_DRIVER_PLUGIN_${folder} ${plugin})
endforeach()
