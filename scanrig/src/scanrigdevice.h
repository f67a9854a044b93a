// Internal steps of Scanrig, reachable by the tests.
#pragma once

int sendData(const char* address, const char* value);
int readData(const char* address);
int findMachineIndex();
int initDevice();
