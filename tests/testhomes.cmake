# Empties the folder of the tests' homes and makes each home anew.
# Run as: cmake -DHOMES=dir -DHOME_LIST=dir;dir... -P testhomes.cmake
file(REMOVE_RECURSE "${HOMES}")
foreach(home IN LISTS HOME_LIST)
    file(MAKE_DIRECTORY "${home}")
endforeach()
