#pragma once

#include "DeclarativeUI/DiscreteSignalConverter.h"
#include "DeclarativeUI/IViewControlled.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** The "discrete_param_converter" action: a discrete converter driven by the
    current item of one discrete parameter, on every change of the parameter
    and once when the whole editor is built, so destinations show the current
    item from the start. */
class DiscreteParamConverter : public IViewControlled
    , public DiscreteSignalConverter
{
public:
    static const std::string sTagNode;

    static DiscreteParamConverter* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                           const SShared& shared);

    /** Throws CException when the parameter is not discrete or its item count
        differs from the children's (an "int" converter without children gets
        one child per item, holding the item's index). */
    DiscreteParamConverter (const std::string& title, const IParameterControllerGenerator* generator, unsigned paramId,
                            EType type, std::vector<SChildInfo> children);
    ~DiscreteParamConverter() override;

    void UpdateViewFromModel (unsigned paramId) override;
    void onAllGUILoaded() override;

protected:
    const std::string& GetTagNode() const override { return sTagNode; }

private:
    unsigned mParamId;

    JUCE_DECLARE_NON_COPYABLE (DiscreteParamConverter)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
